/*
 * Builds the archive-export handler over the request's session. It wires in the document store, a
 * bank-statement import repository and a factory. That factory opens a ZipFileWriter at whatever
 * path the handler gives it, passing 1 as the writer's second argument.
 */
#include "api/rest/dependencies/archive.h"

#include "adapters/archive/zip_file_writer.h"
#include "api/rest/dependencies/documents.h"
#include "persistence/repositories/statement_imports/bank_statement_import_repository.h"

namespace quorvel::deps {

ExportArchiveCommandHandler get_export_archive_command_handler(db::Session& session) {
    return ExportArchiveCommandHandler(
        get_document_store(session), std::make_unique<BankStatementImportRepository>(session),
        [](const std::filesystem::path& path) { return std::make_unique<ZipFileWriter>(path, 1); });
}

}  // namespace quorvel::deps
