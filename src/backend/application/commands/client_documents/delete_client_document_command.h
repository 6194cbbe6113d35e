#pragma once

#include "application/stores/document_store.h"

namespace quorvel {

struct DeleteClientDocumentCommand {
    int64_t document_id = 0;
};

// Found by id alone; removes the file (a missing one is no error) and the row.
class DeleteClientDocumentCommandHandler {
public:
    explicit DeleteClientDocumentCommandHandler(DocumentStore store) : store_(std::move(store)) {}

    void handle(const DeleteClientDocumentCommand& cmd) { store_.delete_document(cmd.document_id); }

private:
    DocumentStore store_;
};

}  // namespace quorvel
