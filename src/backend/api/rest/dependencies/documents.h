#pragma once

#include "application/queries/documents/document_queries.h"
#include "application/queries/documents/download_document_query.h"
#include "application/stores/document_store.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

// Rooted at the active business directory, or the data directory when none is active.
DocumentStore get_document_store(db::Session& session);

ListDocumentsQueryHandler get_list_documents_query_handler(db::Session& session);
GetDocumentByHashQueryHandler get_get_document_by_hash_query_handler(db::Session& session);
DownloadDocumentQueryHandler get_download_document_query_handler(db::Session& session);

}  // namespace quorvel::deps
