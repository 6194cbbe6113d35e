#pragma once

#include <optional>
#include <string>
#include <utility>

#include "application/errors/errors.h"
#include "application/stores/document_store.h"

namespace quorvel {

// The feature a document was filed under; a path that names one must not reach another's files.
struct DocumentOwner {
    DocumentCategory category = DocumentCategory::NONE;
    std::string entity_id;
};

// Answers NotFoundError for a document that does not exist or is filed under another owner.
inline void require_owner(DocumentStore& store, long long document_id, const std::optional<DocumentOwner>& owner) {
    if (!owner) return;
    const auto doc = store.documents().get_by_id(document_id);
    if (!doc || doc->category != owner->category || doc->entity_id != owner->entity_id)
        throw NotFoundError(ResourceType::DOCUMENT, document_id);
}

struct DownloadDocumentQuery {
    long long document_id = 0;
    std::optional<DocumentOwner> owner;
};

class DownloadDocumentQueryHandler {
public:
    explicit DownloadDocumentQueryHandler(DocumentStore store) : store_(std::move(store)) {}

    std::pair<Document, std::string> handle(const DownloadDocumentQuery& q) {
        require_owner(store_, q.document_id, q.owner);
        return store_.retrieve_document(q.document_id);
    }

private:
    DocumentStore store_;
};

}  // namespace quorvel
