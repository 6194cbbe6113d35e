/*
 * Builds the transaction-category list query and the create, update and delete command handlers.
 * Each one is built on its own new TransactionCategoryRepository, made by repository on the given
 * session.
 */
#include "api/rest/dependencies/transaction_categories.h"

#include "persistence/repositories/transactions/transaction_category_repository.h"

namespace quorvel::deps {
namespace {

// Named like the helpers in the other wiring files; the anonymous namespace keeps it private to
// this file, so the names do not clash at link time.
std::unique_ptr<ITransactionCategoryRepository> repository(db::Session& s) {
    return std::make_unique<TransactionCategoryRepository>(s);
}

}  // namespace

ListTransactionCategoriesQueryHandler get_list_transaction_categories_query_handler(db::Session& s) {
    return ListTransactionCategoriesQueryHandler(repository(s));
}
CreateTransactionCategoryCommandHandler get_create_transaction_category_command_handler(db::Session& s) {
    return CreateTransactionCategoryCommandHandler(repository(s));
}
UpdateTransactionCategoryCommandHandler get_update_transaction_category_command_handler(db::Session& s) {
    return UpdateTransactionCategoryCommandHandler(repository(s));
}
DeleteTransactionCategoryCommandHandler get_delete_transaction_category_command_handler(db::Session& s) {
    return DeleteTransactionCategoryCommandHandler(repository(s));
}

}  // namespace quorvel::deps
