/*
 * Two document queries over IDocumentRepository. The first returns a page by limit and offset,
 * skipping excluded categories and optionally narrowed to one invoice. The second finds one
 * document by its file hash and throws NotFoundError when there is none. Both map the results
 * through DocumentDTO::from_document.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "application/errors/errors.h"
#include "application/queries/documents/document_dto.h"
#include "domain/interfaces/i_document_repository.h"

namespace quorvel {

struct ListDocumentsQuery {
    // The defaults give the first 100 documents; the values are passed to the repository
    // unchecked.
    int limit = 100;
    int offset = 0;
    std::vector<DocumentCategory> exclude_categories;
    std::optional<std::string> for_invoice;
};

class ListDocumentsQueryHandler {
public:
    explicit ListDocumentsQueryHandler(std::unique_ptr<IDocumentRepository> repo) : repo_(std::move(repo)) {}
    std::vector<DocumentDTO> handle(const ListDocumentsQuery& q) {
        std::vector<DocumentDTO> out;
        for (const auto& d : repo_->list_all(q.limit, q.offset, q.exclude_categories, q.for_invoice))
            out.push_back(DocumentDTO::from_document(d));
        return out;
    }

private:
    std::unique_ptr<IDocumentRepository> repo_;
};

struct GetDocumentByHashQuery {
    std::string file_hash;
};

class GetDocumentByHashQueryHandler {
public:
    explicit GetDocumentByHashQueryHandler(std::unique_ptr<IDocumentRepository> repo) : repo_(std::move(repo)) {}
    DocumentDTO handle(const GetDocumentByHashQuery& q) {
        auto doc = repo_->get_by_hash(q.file_hash);
        // The error carries the hash as the missing resource's identifier.
        if (!doc) throw NotFoundError(ResourceType::DOCUMENT, q.file_hash);
        return DocumentDTO::from_document(*doc);
    }

private:
    std::unique_ptr<IDocumentRepository> repo_;
};

}  // namespace quorvel
