#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_transaction_category_repository.h"
#include "domain/interfaces/i_transaction_repository.h"
#include "domain/models/exchange_rates/exchange_rates.h"

namespace quorvel {

// Bounds compared with processing_date as text, both inclusive.
struct GetExpenseReportQuery {
    std::optional<std::string> date_from;
    std::optional<std::string> date_to;
};

// One category's signed RON total in one month: expenses negative, income positive.
struct CategoryMonthSummary {
    static constexpr const char* kUncategorised = "Uncategorised";

    std::string category = kUncategorised;
    std::optional<std::int64_t> category_id;
    std::optional<std::string> parent_category;
    std::optional<std::int64_t> parent_category_id;
    std::string month;  // "YYYY-MM"
    double total_ron = 0;
    std::int64_t count = 0;
};

struct ExpenseReportDTO {
    std::vector<CategoryMonthSummary> rows;

    json to_dict() const;
};

// The day's rates; empty when they cannot be had, so foreign amounts count unconverted.
using RatesProvider = std::function<ExchangeRates()>;

class GetExpenseReportQueryHandler {
public:
    GetExpenseReportQueryHandler(std::unique_ptr<ITransactionRepository> transactions,
                                 std::unique_ptr<ITransactionCategoryRepository> categories, RatesProvider rates)
        : transactions_(std::move(transactions)), categories_(std::move(categories)), rates_(std::move(rates)) {}

    // Every transaction in range counts, converted at today's rates whatever its date.
    ExpenseReportDTO handle(const GetExpenseReportQuery& q);

private:
    std::unique_ptr<ITransactionRepository> transactions_;
    std::unique_ptr<ITransactionCategoryRepository> categories_;
    RatesProvider rates_;
};

}  // namespace quorvel
