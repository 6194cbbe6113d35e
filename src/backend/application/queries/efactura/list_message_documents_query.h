#pragma once

#include <memory>
#include <string>
#include <vector>

#include "application/errors/errors.h"
#include "application/queries/documents/document_dto.h"
#include "domain/interfaces/i_document_repository.h"
#include "domain/interfaces/i_efactura_message_repository.h"

namespace quorvel {

// The files a synchronisation stored for one message: its archive and what the archive held.
struct ListMessageDocumentsQuery {
    std::string message_id;
};

class ListMessageDocumentsQueryHandler {
public:
    ListMessageDocumentsQueryHandler(std::unique_ptr<IEFacturaMessageRepository> messages,
                                     std::unique_ptr<IDocumentRepository> documents)
        : messages_(std::move(messages)), documents_(std::move(documents)) {}

    // Newest first. Throws an invalid-value error when no such message is stored.
    std::vector<DocumentDTO> handle(const ListMessageDocumentsQuery& query) {
        if (!messages_->get_by_message_id(query.message_id))
            throw InvalidValueError("Message " + query.message_id + " not found");
        std::vector<DocumentDTO> out;
        for (const auto& d : documents_->list_by_entity(DocumentCategory::EFACTURA, query.message_id))
            out.push_back(DocumentDTO::from_document(d));
        return out;
    }

private:
    std::unique_ptr<IEFacturaMessageRepository> messages_;
    std::unique_ptr<IDocumentRepository> documents_;
};

}  // namespace quorvel
