#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/queries/transaction_categories/transaction_category_queries.h"
#include "domain/interfaces/i_transaction_category_repository.h"

namespace quorvel {

struct CreateTransactionCategoryCommand {
    std::string name;
    std::string color = TransactionCategory::kDefaultColor;
    std::string description;
    std::optional<int64_t> parent_id;
};

// Absent fields stay as they are.
struct UpdateTransactionCategoryCommand {
    static constexpr int64_t kNoParent = -1;  // as parent_id: make the category top-level

    int64_t category_id = 0;
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> description;
    std::optional<int64_t> parent_id;
};

struct DeleteTransactionCategoryCommand {
    int64_t category_id = 0;
};

// Every refusal below is an InvalidValueError carrying the rule's message; the endpoint picks
// its status.
class CreateTransactionCategoryCommandHandler {
public:
    explicit CreateTransactionCategoryCommandHandler(std::unique_ptr<ITransactionCategoryRepository> r)
        : repo_(std::move(r)) {}
    TransactionCategoryDTO handle(const CreateTransactionCategoryCommand& c);

private:
    std::unique_ptr<ITransactionCategoryRepository> repo_;
};

class UpdateTransactionCategoryCommandHandler {
public:
    explicit UpdateTransactionCategoryCommandHandler(std::unique_ptr<ITransactionCategoryRepository> r)
        : repo_(std::move(r)) {}
    TransactionCategoryDTO handle(const UpdateTransactionCategoryCommand& c);

private:
    std::unique_ptr<ITransactionCategoryRepository> repo_;
};

// Subcategories and transactions of a deleted category keep pointing at its id.
class DeleteTransactionCategoryCommandHandler {
public:
    explicit DeleteTransactionCategoryCommandHandler(std::unique_ptr<ITransactionCategoryRepository> r)
        : repo_(std::move(r)) {}
    void handle(const DeleteTransactionCategoryCommand& c);

private:
    std::unique_ptr<ITransactionCategoryRepository> repo_;
};

}  // namespace quorvel
