/*
 * Declares the statement-import command, its result and its handler. The handler owns the document
 * store and both repositories. It holds only a reference to the parser registry, so the registry
 * must outlive the handler. The result's to_dict writes the counts, the statement's id and
 * filename, the parser's name and the IBAN, with null when no IBAN was given.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/interfaces/i_statement_parser_registry.h"
#include "application/stores/document_store.h"
#include "common/json.h"
#include "domain/interfaces/i_bank_statement_import_repository.h"
#include "domain/interfaces/i_transaction_repository.h"

namespace quorvel {

struct ImportStatementTransactionsCommand {
    std::int64_t statement_document_id = 0;
    // When set, it goes into every stored row's origin, and it enables the import-tracking record.
    std::optional<std::string> bank_account_iban;
    // Forces this parser: no detection.
    std::optional<std::string> parser_name;
};

// duplicates_skipped is not counted directly: it is total_parsed minus new_imported.
struct ImportResultDTO {
    std::int64_t total_parsed = 0;
    std::int64_t new_imported = 0;
    std::int64_t duplicates_skipped = 0;
    std::int64_t statement_id = 0;
    std::string statement_filename;
    std::string parser_used;
    std::optional<std::string> bank_account_iban;

    json to_dict() const;
};

// Names as a bracketed list of quoted texts: ['a', 'b'].
std::string quoted_list(const std::vector<std::string>& names);

// Parses a stored statement document and stores all its rows in one batch.
class ImportStatementTransactionsCommandHandler {
public:
    ImportStatementTransactionsCommandHandler(DocumentStore store, std::unique_ptr<ITransactionRepository> transactions,
                                              std::unique_ptr<IBankStatementImportRepository> imports,
                                              const IStatementParserRegistry& parsers)
        : store_(std::move(store)),
          transactions_(std::move(transactions)),
          imports_(std::move(imports)),
          parsers_(parsers) {}

    // Throws NotFoundError when the document or its file is missing. Throws InvalidValueError when
    // no parser fits or the parse fails. Store failures are rethrown as the repository raised
    // them.
    ImportResultDTO handle(const ImportStatementTransactionsCommand& command);

private:
    DocumentStore store_;
    std::unique_ptr<ITransactionRepository> transactions_;
    std::unique_ptr<IBankStatementImportRepository> imports_;
    // A reference, not owned: the registry must stay alive for as long as the handler does.
    const IStatementParserRegistry& parsers_;
};

}  // namespace quorvel
