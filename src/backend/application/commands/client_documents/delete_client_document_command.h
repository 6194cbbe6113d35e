#pragma once

#include <optional>

#include "application/queries/documents/download_document_query.h"
#include "application/stores/document_store.h"

namespace quorvel {

struct DeleteClientDocumentCommand {
    int64_t document_id = 0;
    std::optional<DocumentOwner> owner;  // the client or contract of the path
};

// Removes the file (a missing one is no error) and the row of a document of that owner.
class DeleteClientDocumentCommandHandler {
public:
    explicit DeleteClientDocumentCommandHandler(DocumentStore store) : store_(std::move(store)) {}

    void handle(const DeleteClientDocumentCommand& cmd) {
        require_owner(store_, cmd.document_id, cmd.owner);
        store_.delete_document(cmd.document_id);
    }

private:
    DocumentStore store_;
};

}  // namespace quorvel
