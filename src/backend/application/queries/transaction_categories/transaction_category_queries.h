/*
 * Lists transaction categories as DTOs. Each DTO's answer gives the category's id, name, color,
 * description and parent id.
 */
#pragma once

#include <memory>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_transaction_category_repository.h"

namespace quorvel {

struct TransactionCategoryDTO {
    TransactionCategory category;

    json to_response() const {
        // A category without an id answers with id 0.
        return {{"id", category.id.value_or(0)},
                {"name", category.name},
                {"color", category.color},
                {"description", category.description},
                {"parent_id", category.parent_id ? json(*category.parent_id) : json(nullptr)}};
    }
};

struct ListTransactionCategoriesQuery {};

class ListTransactionCategoriesQueryHandler {
public:
    explicit ListTransactionCategoriesQueryHandler(std::unique_ptr<ITransactionCategoryRepository> r)
        : repo_(std::move(r)) {}

    // In the repository's order: top-level categories, then subcategories grouped by parent.
    std::vector<TransactionCategoryDTO> handle(const ListTransactionCategoriesQuery&) {
        std::vector<TransactionCategoryDTO> out;
        // Each category is moved into its DTO, keeping the repository's order.
        for (auto& category : repo_->list_all()) out.push_back({std::move(category)});
        return out;
    }

private:
    std::unique_ptr<ITransactionCategoryRepository> repo_;
};

}  // namespace quorvel
