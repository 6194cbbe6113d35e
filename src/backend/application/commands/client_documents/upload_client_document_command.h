#pragma once

#include <memory>
#include <string>

#include "application/errors/errors.h"
#include "application/stores/document_store.h"
#include "common/file_content.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

struct UploadClientDocumentCommand {
    int64_t client_id = 0;
    std::string filename;
    // The uploaded bytes, usually still in the upload's temporary file.
    FileContent content;
};

// Kept under clients/<client id>/; a second file of the same name replaces the first.
class UploadClientDocumentCommandHandler {
public:
    UploadClientDocumentCommandHandler(DocumentStore store, std::unique_ptr<IClientRepository> clients)
        : store_(std::move(store)), clients_(std::move(clients)) {}

    Document handle(const UploadClientDocumentCommand& cmd) {
        if (!clients_->get_by_id(cmd.client_id)) throw NotFoundError(ResourceType::CLIENT, cmd.client_id);
        return store_.store_document(DocumentCategory::CLIENT, std::to_string(cmd.client_id), cmd.filename,
                                     cmd.content, {{"client_id", static_cast<long long>(cmd.client_id)}});
    }

private:
    DocumentStore store_;
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
