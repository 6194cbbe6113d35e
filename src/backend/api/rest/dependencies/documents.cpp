/*
 * Builds document access over a session. The store joins local file storage, a document repository
 * and a DocumentPathBuilder. The query handlers use the repository alone, or the store when file
 * contents are needed.
 */
#include "api/rest/dependencies/documents.h"

#include "api/rest/dependencies/dependencies.h"
#include "persistence/file_storage/local_file_storage_repository.h"
#include "persistence/repositories/documents/document_repository.h"

namespace quorvel::deps {

// Storage paths are read on each call, so a store built after the active business changes points
// at the new business.
DocumentStore get_document_store(db::Session& session) {
    const StorageConfig storage = get_storage_config();
    // An empty business_dir, meaning no business is active, roots the files at the data directory
    // instead.
    const auto root = storage.business_dir ? *storage.business_dir : storage.data_dir;
    return DocumentStore(std::make_unique<LocalFileStorageRepository>(root),
                         std::make_unique<DocumentRepository>(session), DocumentPathBuilder{});
}

ListDocumentsQueryHandler get_list_documents_query_handler(db::Session& session) {
    return ListDocumentsQueryHandler(std::make_unique<DocumentRepository>(session));
}

GetDocumentByHashQueryHandler get_get_document_by_hash_query_handler(db::Session& session) {
    return GetDocumentByHashQueryHandler(std::make_unique<DocumentRepository>(session));
}

// Downloads go through the full store because they read stored files, not just metadata.
DownloadDocumentQueryHandler get_download_document_query_handler(db::Session& session) {
    return DownloadDocumentQueryHandler(get_document_store(session));
}

}  // namespace quorvel::deps
