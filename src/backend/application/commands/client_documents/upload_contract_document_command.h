/*
 * Stores an uploaded file as a contract document, after checking that the contract belongs to the
 * given client.
 */
#pragma once

#include <memory>
#include <string>

#include "application/errors/errors.h"
#include "application/stores/document_store.h"
#include "common/file_content.h"
#include "domain/interfaces/i_client_contract_repository.h"

namespace quorvel {

struct UploadContractDocumentCommand {
    int64_t client_id = 0;
    int64_t contract_id = 0;
    std::string filename;
    // The uploaded bytes, usually still in the upload's temporary file.
    FileContent content;
};

// Kept under contracts/<contract id>/; a second file of the same name replaces the first.
class UploadContractDocumentCommandHandler {
public:
    UploadContractDocumentCommandHandler(DocumentStore store, std::unique_ptr<IClientContractRepository> contracts)
        : store_(std::move(store)), contracts_(std::move(contracts)) {}

    // A contract of another client counts as not found, so a file is never stored under a contract
    // that the given client does not have.
    Document handle(const UploadContractDocumentCommand& cmd) {
        if (!contracts_->get_by_client_and_id(cmd.client_id, cmd.contract_id))
            throw NotFoundError(ResourceType::CONTRACT, cmd.contract_id);
        // The storage key is the contract id alone, while both the client and contract ids are
        // stored with the document.
        return store_.store_document(DocumentCategory::CONTRACT, std::to_string(cmd.contract_id), cmd.filename,
                                     cmd.content,
                                     {{"client_id", static_cast<long long>(cmd.client_id)},
                                      {"contract_id", static_cast<long long>(cmd.contract_id)}});
    }

private:
    DocumentStore store_;
    std::unique_ptr<IClientContractRepository> contracts_;
};

}  // namespace quorvel
