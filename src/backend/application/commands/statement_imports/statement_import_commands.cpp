/*
 * Carries out the two statement-import deletions: clearing a whole account month, or only its PDF
 * slot. Both look up the import row by id first and throw NotFoundError before anything changes.
 * The month removal gathers document ids, deletes the month's transactions and rows, then clears
 * each document best-effort, so a storage failure is only logged.
 */
#include "application/commands/statement_imports/statement_import_commands.h"

#include <vector>

#include "application/errors/errors.h"
#include "common/log.h"

namespace quorvel {

json RemoveStatementImportResultDTO::to_dict() const {
    json out = json::object();
    out["import_id"] = import_id;
    out["month_year"] = month_year;
    out["bank_account_iban"] = bank_account_iban;
    out["transactions_deleted"] = transactions_deleted;
    out["success"] = success;
    return out;
}

RemoveStatementImportResultDTO RemoveStatementImportCommandHandler::handle(const RemoveStatementImportCommand& command) {
    auto row = imports_->get_by_id(command.import_id);
    if (!row) throw NotFoundError(ResourceType::STATEMENT_IMPORT, command.import_id);
    // Every row of that account and month, not just the one named, so one id clears all of the
    // month's slots.
    const auto month_rows = imports_->list_for_account_month(row->bank_account_iban, row->month_year);
    // Ids are taken now because the rows are the only link to the documents, and the rows are
    // removed below.
    std::vector<std::int64_t> document_ids;
    for (const auto& r : month_rows)
        if (r.document_id) document_ids.push_back(*r.document_id);

    const int deleted = transactions_->delete_by_account_and_month(row->bank_account_iban, row->month_year);
    // Rows go before the documents so that is_document_referenced below sees only rows of other
    // accounts or months.
    for (const auto& r : month_rows) imports_->remove(*r.id);

    for (std::int64_t document_id : document_ids) {
        // Each document is handled on its own; a failure is logged and the loop goes on, so the
        // result is still returned.
        try {
            auto doc = store_.documents().get_by_id(document_id);
            if (!doc) continue;
            // Another account's month can name the same stored file (same month and file name).
            if (imports_->is_document_referenced(document_id)) continue;
            // A file that cannot be deleted is logged, and its document record is removed anyway.
            try {
                store_.files().delete_file(doc->file_path);
            } catch (const std::exception& e) {
                log::warning("Failed to delete file " + doc->file_path + ": " + e.what());
            }
            store_.documents().remove(document_id);
        } catch (const std::exception& e) {
            log::warning("Failed to delete document " + std::to_string(document_id) + ": " + e.what());
        }
    }

    // success keeps its default of true.
    RemoveStatementImportResultDTO result;
    result.import_id = command.import_id;
    result.month_year = row->month_year;
    result.bank_account_iban = row->bank_account_iban;
    result.transactions_deleted = deleted;
    return result;
}

void DeleteStatementPDFCommandHandler::handle(const DeleteStatementPDFCommand& command) {
    auto row = imports_->get_by_id(command.import_id);
    if (!row) throw NotFoundError(ResourceType::STATEMENT_IMPORT, command.import_id);
    // Any other document type is answered with 404, as if the row did not exist.
    if (row->document_type != "pdf")
        throw HttpError(404, "Import " + std::to_string(command.import_id) + " is not a PDF row");
    imports_->remove(command.import_id);
    // A row with no document leaves nothing more to clear.
    if (!row->document_id) return;
    try {
        store_.delete_document(*row->document_id);
    } catch (const NotFoundError& e) {
        log::warning(std::string("Statement PDF already gone: ") + e.what());
    }
}

}  // namespace quorvel
