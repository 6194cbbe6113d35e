/*
 * Declares the factories for listing statement imports, reading an import's status and PDF,
 * removing an import, deleting its PDF and uploading a statement document. Each one builds its
 * handler on the given db::Session.
 */
#pragma once

#include "application/commands/statement_imports/statement_import_commands.h"
#include "application/commands/statement_imports/upload_statement_document_command.h"
#include "application/queries/statement_imports/statement_import_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ListStatementImportsQueryHandler get_list_statement_imports_query_handler(db::Session& session);
GetImportStatusQueryHandler get_get_import_status_query_handler(db::Session& session);
GetStatementPdfQueryHandler get_get_statement_pdf_query_handler(db::Session& session);
RemoveStatementImportCommandHandler get_remove_statement_import_command_handler(db::Session& session);
DeleteStatementPDFCommandHandler get_delete_statement_pdf_command_handler(db::Session& session);
UploadStatementDocumentCommandHandler get_upload_statement_document_command_handler(db::Session& session);

}  // namespace quorvel::deps
