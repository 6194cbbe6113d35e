/*
 * Declares the repository that stores and queries Document records through a borrowed database
 * session. Callers fetch documents by id, file path or content hash, list them by category or by
 * owning entity, and page through all of them with optional category exclusions and an optional
 * invoice filter; the per-method SQL sits in the matching source file.
 */
#pragma once

#include "domain/interfaces/i_document_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Implements IDocumentRepository on top of db::Session.
class DocumentRepository : public IDocumentRepository {
public:
    explicit DocumentRepository(db::Session& session) : session_(session) {}

    Document save(const Document& document) override;
    std::optional<Document> get_by_id(long long id) override;
    std::optional<Document> get_by_path(const std::string& file_path) override;
    std::vector<Document> list_by_entity(DocumentCategory category, const std::string& entity_id) override;
    std::vector<Document> list_by_category(DocumentCategory category, int limit = 100) override;
    bool remove(long long id) override;
    bool exists(DocumentCategory category, const std::string& entity_id, const std::string& filename) override;
    std::optional<Document> get_by_hash(const std::string& file_hash) override;
    void update_category(long long id, DocumentCategory category) override;
    // With no arguments this returns up to 100 documents from offset 0, excluding no categories
    // and not filtering by invoice.
    std::vector<Document> list_all(int limit = 100, int offset = 0,
                                   const std::vector<DocumentCategory>& exclude_categories = {},
                                   const std::optional<std::string>& for_invoice = std::nullopt) override;

private:
    // Turns the rows of an already bound statement into Document values.
    std::vector<Document> read_all(db::Statement& stmt);
    // Held by reference, so the session must outlive the repository.
    db::Session& session_;
};

}  // namespace quorvel
