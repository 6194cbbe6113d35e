#pragma once

#include "application/commands/transactions/import_statement_transactions_command.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ImportStatementTransactionsCommandHandler get_import_statement_transactions_command_handler(db::Session& session);

}  // namespace quorvel::deps
