/*
 * Builds a BankStatementImport from a command's fields and passes it to the repository's upsert,
 * returning whatever the repository hands back. import_source defaults to "file", and the
 * document, transaction count and parser stay empty unless the caller sets them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/interfaces/i_bank_statement_import_repository.h"

namespace quorvel {

struct RecordStatementImportCommand {
    std::string bank_account_iban;
    std::string month_year;
    std::string document_type;
    std::string import_source = "file";
    std::optional<std::int64_t> document_id;
    std::optional<std::int64_t> transaction_count;
    std::optional<std::string> parser_used;
};

// Fills the month's slot for the document type, replacing what an earlier upload put there.
class RecordStatementImportCommandHandler {
public:
    explicit RecordStatementImportCommandHandler(IBankStatementImportRepository& imports) : imports_(imports) {}

    // BankStatementImport::create takes import_source last, after parser_used, which is not the
    // order of the command's fields.
    BankStatementImport handle(const RecordStatementImportCommand& cmd) {
        return imports_.upsert(BankStatementImport::create(cmd.bank_account_iban, cmd.month_year, cmd.document_type,
                                                           cmd.document_id, cmd.transaction_count, cmd.parser_used,
                                                           cmd.import_source));
    }

private:
    // Held by reference, so the repository must outlive the handler; the upload handler builds one
    // per call around its own repository.
    IBankStatementImportRepository& imports_;
};

}  // namespace quorvel
