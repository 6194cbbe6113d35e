#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/interfaces/i_document_repository.h"
#include "domain/interfaces/i_file_storage_repository.h"
#include "domain/services/document_path_builder.h"

namespace quorvel {

// Keeps every file of a business: the bytes under the business directory, one metadata row
// per file. Built per request over the request's session.
class DocumentStore {
public:
    DocumentStore(std::unique_ptr<IFileStorageRepository> files, std::unique_ptr<IDocumentRepository> documents,
                  DocumentPathBuilder path_builder = {});

    // Content may lie in a file (an upload); it is then read from there in pieces.
    Document store_document(DocumentCategory category, const std::string& entity_id, const std::string& filename,
                            const FileContent& content, const DocumentMetadata& metadata = {});
    std::pair<Document, std::string> retrieve_document(long long doc_id);
    std::vector<Document> list_documents_for_entity(DocumentCategory category, const std::string& entity_id);
    bool delete_document(long long doc_id);
    // An uploaded attachment that nothing links any more stays on disk as a loose document
    // (category "none"), to be found and linked again. True when that happened.
    bool release_if_unlinked(long long doc_id, std::size_t remaining_links);

    IDocumentRepository& documents() { return *documents_; }
    IFileStorageRepository& files() { return *files_; }

private:
    std::unique_ptr<IFileStorageRepository> files_;
    std::unique_ptr<IDocumentRepository> documents_;
    DocumentPathBuilder path_builder_;
};

// The content type of a file name: the system's table first, then a few known fallbacks.
std::string mime_type_for(const std::string& filename);

}  // namespace quorvel
