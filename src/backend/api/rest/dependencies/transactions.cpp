/*
 * Wires the bank transaction handlers. Most get a new TransactionRepository on the session, plus
 * what each one needs: the document store, document-link repositories, the unified invoice
 * repository or category data. The import handler is also used by the statement-upload wiring.
 * Category names reach transaction queries through a lookup function rather than a repository.
 */
#include "api/rest/dependencies/transactions.h"

#include "adapters/exchange_rates/bnr_rates_page.h"
#include "adapters/processor/statement_parsers.h"
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/dependencies/invoices.h"
#include "persistence/repositories/documents/invoice_document_repository.h"
#include "persistence/repositories/statement_imports/bank_statement_import_repository.h"
#include "persistence/repositories/transactions/transaction_category_repository.h"
#include "persistence/repositories/transactions/transaction_repository.h"

namespace quorvel::deps {

ImportStatementTransactionsCommandHandler get_import_statement_transactions_command_handler(db::Session& session) {
    return ImportStatementTransactionsCommandHandler(get_document_store(session),
                                                     std::make_unique<TransactionRepository>(session),
                                                     std::make_unique<BankStatementImportRepository>(session),
                                                     parser_registry());
}

TransactionQueryHandler get_transaction_query_handler(db::Session& session) {
    // Held by shared_ptr so the lambda below can capture it; every copy of the lookup keeps the
    // repository alive.
    auto categories = std::make_shared<TransactionCategoryRepository>(session);
    // Maps a category id to its name and color; an unknown id gives nullopt rather than an error.
    CategoryLookup lookup = [categories](std::int64_t id) -> std::optional<CategoryLabel> {
        auto found = categories->get_by_id(id);
        if (!found) return std::nullopt;
        return CategoryLabel{found->name, found->color};
    };
    return TransactionQueryHandler(std::make_unique<TransactionRepository>(session), std::move(lookup));
}

TransactionDocumentQueryHandler get_transaction_document_query_handler(db::Session& session) {
    return TransactionDocumentQueryHandler(std::make_unique<TransactionRepository>(session), get_document_store(session));
}

// Gets the unified invoice repository from the invoice wiring, so transactions reach invoices
// through the same interface that the invoice list uses.
TransactionCommandHandler get_transaction_command_handler(db::Session& session) {
    return TransactionCommandHandler(std::make_unique<TransactionRepository>(session),
                                     get_unified_invoice_repository(session));
}

TransactionDocumentCommandHandler get_transaction_document_command_handler(db::Session& session) {
    return TransactionDocumentCommandHandler(std::make_unique<TransactionRepository>(session),
                                             std::make_unique<TransactionDocumentRepository>(session),
                                             std::make_unique<InvoiceDocumentRepository>(session),
                                             get_document_store(session));
}

GetExpenseReportQueryHandler get_expense_report_query_handler(db::Session& session) {
    return GetExpenseReportQueryHandler(std::make_unique<TransactionRepository>(session),
                                        std::make_unique<TransactionCategoryRepository>(session),
                                        [] { return fetch_bnr_rates(); });
}

}  // namespace quorvel::deps
