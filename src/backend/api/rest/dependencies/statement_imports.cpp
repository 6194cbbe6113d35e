/*
 * Wires the bank-statement import handlers. Each factory asks imports for a new
 * BankStatementImportRepository on the given session and adds what that handler needs: bank
 * accounts and documents for listing, the document store for the PDF handlers, and transactions
 * for removal. The upload handler is the widest: it also receives a full
 * ImportStatementTransactionsCommandHandler built on the same session, plus parser_registry.
 */
#include "api/rest/dependencies/statement_imports.h"

#include "adapters/processor/statement_parsers.h"
#include "api/rest/dependencies/dependencies.h"
#include "persistence/repositories/bank_accounts/bank_account_repository.h"
#include "persistence/repositories/documents/document_repository.h"
#include "persistence/repositories/statement_imports/bank_statement_import_repository.h"
#include "persistence/repositories/transactions/transaction_repository.h"

namespace quorvel::deps {
namespace {

// Shared by every factory below, so each handler gets its own import repository on the one
// session.
std::unique_ptr<IBankStatementImportRepository> imports(db::Session& s) {
    return std::make_unique<BankStatementImportRepository>(s);
}

}  // namespace

ListStatementImportsQueryHandler get_list_statement_imports_query_handler(db::Session& session) {
    return ListStatementImportsQueryHandler(std::make_unique<BankAccountRepository>(session), imports(session),
                                            std::make_unique<DocumentRepository>(session));
}

GetImportStatusQueryHandler get_get_import_status_query_handler(db::Session& session) {
    return GetImportStatusQueryHandler(imports(session));
}

GetStatementPdfQueryHandler get_get_statement_pdf_query_handler(db::Session& session) {
    return GetStatementPdfQueryHandler(imports(session), get_document_store(session));
}

// Unlike the PDF delete handler below, it also receives TransactionRepository alongside the
// imports and the document store.
RemoveStatementImportCommandHandler get_remove_statement_import_command_handler(db::Session& session) {
    return RemoveStatementImportCommandHandler(imports(session), std::make_unique<TransactionRepository>(session),
                                               get_document_store(session));
}

DeleteStatementPDFCommandHandler get_delete_statement_pdf_command_handler(db::Session& session) {
    return DeleteStatementPDFCommandHandler(imports(session), get_document_store(session));
}

// The nested import handler comes from get_import_statement_transactions_command_handler with the
// same session, so its repositories and this handler's run on one session.
UploadStatementDocumentCommandHandler get_upload_statement_document_command_handler(db::Session& session) {
    return UploadStatementDocumentCommandHandler(get_document_store(session),
                                                 std::make_unique<BankAccountRepository>(session), imports(session),
                                                 get_import_statement_transactions_command_handler(session),
                                                 parser_registry());
}

}  // namespace quorvel::deps
