#include "api/rest/dependencies/transactions.h"

#include "adapters/processor/statement_parsers.h"
#include "api/rest/dependencies/dependencies.h"
#include "persistence/repositories/statement_imports/bank_statement_import_repository.h"
#include "persistence/repositories/transactions/transaction_repository.h"

namespace quorvel::deps {

ImportStatementTransactionsCommandHandler get_import_statement_transactions_command_handler(db::Session& session) {
    return ImportStatementTransactionsCommandHandler(get_document_store(session),
                                                     std::make_unique<TransactionRepository>(session),
                                                     std::make_unique<BankStatementImportRepository>(session),
                                                     parser_registry());
}

}  // namespace quorvel::deps
