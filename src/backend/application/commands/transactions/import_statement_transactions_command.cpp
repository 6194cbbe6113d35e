/*
 * Imports a stored bank statement document as transactions and reports what happened. The handler
 * first finds the document and its file, then writes the file's bytes to a temporary file. It
 * picks a parser, either the one named in the command or one detected from that file, and streams
 * each parsed row into the transaction repository inside save_statement_rows. If the command gives
 * an IBAN and at least one row was parsed, it also writes an import-tracking record. A failure
 * while writing that record is logged and does not fail the import.
 */
#include "application/commands/transactions/import_statement_transactions_command.h"

#include <algorithm>
#include <exception>

#include "application/commands/statement_imports/record_statement_import_command.h"
#include "application/errors/errors.h"
#include "common/ascii.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/temp_file.h"

namespace quorvel {

// An empty list gives "[]". Names are inserted as they are, so a quote inside a name is not
// escaped.
std::string quoted_list(const std::vector<std::string>& names) {
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", '" : "'") + names[i] + "'";
    return out + "]";
}

json ImportResultDTO::to_dict() const {
    json out = json::object();
    out["total_parsed"] = total_parsed;
    out["new_imported"] = new_imported;
    out["duplicates_skipped"] = duplicates_skipped;
    out["statement_id"] = statement_id;
    out["statement_filename"] = statement_filename;
    out["parser_used"] = parser_used;
    // When no IBAN is set, the key is still written, with a JSON null value.
    out["bank_account_iban"] = bank_account_iban ? json(*bank_account_iban) : json(nullptr);
    return out;
}

ImportResultDTO ImportStatementTransactionsCommandHandler::handle(const ImportStatementTransactionsCommand& command) {
    auto doc = store_.documents().get_by_id(command.statement_document_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, command.statement_document_id);
    // The document row can exist while its file is gone. That case is also a NotFoundError, but it
    // names the file path instead of the id.
    if (!store_.files().file_exists(doc->file_path)) throw NotFoundError(ResourceType::DOCUMENT, doc->file_path);

    // The parsers read a file named like the statement; the stored bytes are linked or copied there.
    TempFile temp(doc->filename, store_.files().content_of(doc->file_path));
    const BankStatementParser* parser = nullptr;
    // A named parser is used as given. If the name is unknown, the import fails instead of falling
    // back to detection.
    if (command.parser_name) {
        parser = parsers_.get_parser_by_name(*command.parser_name);
        if (!parser)
            throw InvalidValueError("Parser '" + *command.parser_name +
                                    "' not found. Available parsers: " + quoted_list(parsers_.list_parsers()));
    } else {
        // Detection needs the temporary file, which has the statement's name, so it can only run
        // after the file is created.
        parser = parsers_.get_parser_for_file(temp.path());
        if (!parser)
            throw InvalidValueError("No parser found for statement " + doc->filename +
                                    ". Available parsers: " + quoted_list(parsers_.list_parsers()));
    }

    // Rows go from the parser straight into the store, one at a time: a file of any size is
    // imported in bounded memory. A parse error leaves none of its rows stored.
    struct StoreFailed {};
    // Holds the repository's own exception so it can be rethrown once the parser has unwound.
    std::exception_ptr store_error;
    std::size_t total_parsed = 0;
    std::string first_date;
    const StatementRowsOrigin origin{command.bank_account_iban, *doc->id, now_local_iso()};
    const std::int64_t stored = transactions_->save_statement_rows(origin, [&](const StatementRowSink& store) {
        try {
            parser->parse_rows(temp.path(), [&](const StatementFieldsView& row) {
                // The first row's processing date later supplies the month and year of the
                // tracking record.
                if (total_parsed == 0) first_date = row.processing_date;
                ++total_parsed;
                try {
                    store(row);
                } catch (...) {
                    store_error = std::current_exception();
                    throw StoreFailed{};
                }
            });
        } catch (const StoreFailed&) {
            // Rethrows the repository's failure as it was, so a storage error is not reported as a
            // parse error.
            std::rethrow_exception(store_error);
        } catch (const std::exception& e) {
            // Only exceptions derived from std::exception are wrapped. Any other type passes
            // through unchanged.
            throw InvalidValueError(std::string("Failed to parse statement: ") + e.what());
        }
    });

    ImportResultDTO result;
    result.total_parsed = static_cast<std::int64_t>(total_parsed);
    result.new_imported = stored;
    // Parsed rows that the store did not add are counted as duplicates: 120 parsed and 95 stored
    // gives 25 skipped.
    result.duplicates_skipped = result.total_parsed - result.new_imported;
    result.statement_id = *doc->id;
    result.statement_filename = doc->filename;
    result.parser_used = parser->get_parser_name();
    result.bank_account_iban = command.bank_account_iban;

    // Without an IBAN there is no account to record against. Without rows there is no first date
    // to take the month from.
    if (command.bank_account_iban && total_parsed > 0) {
        try {
            // The format is "mt940" when the parser name contains "mt940" in any letter case, so
            // "Bank_MT940" gives "mt940". Any other name gives "csv".
            RecordStatementImportCommandHandler(*imports_).handle(
                {*command.bank_account_iban, extract_month_year(first_date),
                 ascii_lower(result.parser_used).find("mt940") != std::string::npos ? "mt940" : "csv", "file", *doc->id,
                 result.total_parsed, result.parser_used});
        } catch (const std::exception& e) {
            // The transactions are already stored at this point, so the result is still returned.
            log::error(std::string("Failed to record import tracking: ") + e.what());
        }
    }
    return result;
}

}  // namespace quorvel
