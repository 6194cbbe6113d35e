#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "domain/interfaces/i_statement_parser_registry.h"
#include "application/commands/transactions/import_statement_transactions_command.h"
#include "application/stores/document_store.h"
#include "common/file_content.h"
#include "common/json.h"
#include "domain/interfaces/i_bank_account_repository.h"
#include "domain/interfaces/i_bank_statement_import_repository.h"

namespace quorvel {

struct UploadStatementDocumentCommand {
    std::string filename;
    // The uploaded bytes, usually still in the upload's temporary file.
    FileContent content;
    std::string bank_account_iban;
    std::string document_format;
    std::optional<std::string> month_year;
    std::optional<std::string> parser_name;
};

// Files one statement document for an account: a transaction source is parsed and imported,
// an archive document only stored. Either way the month's slot is recorded.
class UploadStatementDocumentCommandHandler {
public:
    UploadStatementDocumentCommandHandler(DocumentStore store, std::unique_ptr<IBankAccountRepository> accounts,
                                          std::unique_ptr<IBankStatementImportRepository> imports,
                                          ImportStatementTransactionsCommandHandler importer,
                                          const IStatementParserRegistry& parsers)
        : store_(std::move(store)),
          accounts_(std::move(accounts)),
          imports_(std::move(imports)),
          importer_(std::move(importer)),
          parsers_(parsers) {}

    // The JSON answer: the import result plus format and month, or the archived document.
    json handle(const UploadStatementDocumentCommand& cmd);

private:
    DocumentStore store_;
    std::unique_ptr<IBankAccountRepository> accounts_;
    std::unique_ptr<IBankStatementImportRepository> imports_;
    ImportStatementTransactionsCommandHandler importer_;
    const IStatementParserRegistry& parsers_;
};

}  // namespace quorvel
