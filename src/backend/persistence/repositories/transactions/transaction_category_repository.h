/*
 * Declares the transaction-category repository over a db::Session it borrows, which must outlive
 * it.
 */
#pragma once

#include "domain/interfaces/i_transaction_category_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class TransactionCategoryRepository : public ITransactionCategoryRepository {
public:
    explicit TransactionCategoryRepository(db::Session& session) : session_(session) {}

    std::optional<TransactionCategory> get_by_id(int64_t category_id) override;
    std::vector<TransactionCategory> list_all() override;
    TransactionCategory save(const TransactionCategory& category) override;
    bool remove(int64_t category_id) override;

private:
    db::Session& session_;
};

}  // namespace quorvel
