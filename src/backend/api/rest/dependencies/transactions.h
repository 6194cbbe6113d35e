/*
 * Declares the transaction factories: statement import, the transaction and transaction-document
 * queries and commands, and the expense report. Each takes the db::Session that the repositories
 * inside its handler are built on. get_import_statement_transactions_command_handler is also
 * called from the statement-upload factory.
 */
#pragma once

#include "application/commands/transactions/import_statement_transactions_command.h"
#include "application/commands/transactions/transaction_commands.h"
#include "application/commands/transactions/transaction_document_commands.h"
#include "application/queries/transactions/expense_report_query.h"
#include "application/queries/transactions/transaction_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ImportStatementTransactionsCommandHandler get_import_statement_transactions_command_handler(db::Session& session);
TransactionQueryHandler get_transaction_query_handler(db::Session& session);
TransactionDocumentQueryHandler get_transaction_document_query_handler(db::Session& session);
TransactionCommandHandler get_transaction_command_handler(db::Session& session);
TransactionDocumentCommandHandler get_transaction_document_command_handler(db::Session& session);
GetExpenseReportQueryHandler get_expense_report_query_handler(db::Session& session);

}  // namespace quorvel::deps
