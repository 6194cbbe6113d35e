#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/models/document/document.h"

namespace quorvel {

class IDocumentRepository {
public:
    virtual ~IDocumentRepository() = default;
    // Upsert by file_path, committed at once; returns the row as stored.
    virtual Document save(const Document& document) = 0;
    virtual std::optional<Document> get_by_id(long long id) = 0;
    virtual std::optional<Document> get_by_path(const std::string& file_path) = 0;
    virtual std::vector<Document> list_by_entity(DocumentCategory category, const std::string& entity_id) = 0;
    virtual std::vector<Document> list_by_category(DocumentCategory category, int limit = 100) = 0;
    // Committed at once; false when there is no such row.
    virtual bool remove(long long id) = 0;
    virtual bool exists(DocumentCategory category, const std::string& entity_id, const std::string& filename) = 0;
    virtual std::optional<Document> get_by_hash(const std::string& file_hash) = 0;
    // Not committed here; the request's commit finishes it.
    virtual void update_category(long long id, DocumentCategory category) = 0;
    virtual std::vector<Document> list_all(int limit = 100, int offset = 0,
                                           const std::vector<DocumentCategory>& exclude_categories = {},
                                           const std::optional<std::string>& for_invoice = std::nullopt) = 0;
};

}  // namespace quorvel
