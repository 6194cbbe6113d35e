/*
 * Declares the four transaction-category factories, one list query and three commands. Each builds
 * its handler on the given db::Session and returns it by value.
 */
#pragma once

#include "application/commands/transaction_categories/transaction_category_commands.h"
#include "application/queries/transaction_categories/transaction_category_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ListTransactionCategoriesQueryHandler get_list_transaction_categories_query_handler(db::Session& session);
CreateTransactionCategoryCommandHandler get_create_transaction_category_command_handler(db::Session& session);
UpdateTransactionCategoryCommandHandler get_update_transaction_category_command_handler(db::Session& session);
DeleteTransactionCategoryCommandHandler get_delete_transaction_category_command_handler(db::Session& session);

}  // namespace quorvel::deps
