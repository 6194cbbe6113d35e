#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "domain/models/bank/transaction_category.h"

namespace quorvel {

// Each write is committed at once.
class ITransactionCategoryRepository {
public:
    virtual ~ITransactionCategoryRepository() = default;
    virtual std::optional<TransactionCategory> get_by_id(int64_t category_id) = 0;
    // Top-level categories first, then subcategories by parent id; by name (byte order) within each.
    virtual std::vector<TransactionCategory> list_all() = 0;
    // Inserts (no id) or overwrites name, colour, description and parent; answers the stored row.
    // Invalid-value error "Category {id} not found" when the row is gone.
    virtual TransactionCategory save(const TransactionCategory& category) = 0;
    // False when there was no such category.
    virtual bool remove(int64_t category_id) = 0;
};

}  // namespace quorvel
