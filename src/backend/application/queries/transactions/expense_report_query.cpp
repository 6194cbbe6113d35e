/*
 * Builds the expense report. Every transaction in the date range is read in pages and grouped by
 * category, parent and month. Amounts are converted to RON at one set of rates, then summed and
 * counted per group. Categories are loaded once into a map by id. Finished groups are rounded and
 * sorted by month, then by their sort name.
 */
#include "application/queries/transactions/expense_report_query.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace quorvel {
namespace {

// Read in pages so that a long range never sits whole in memory.
constexpr int kPageSize = 10000;

// Ordered by category, then parent, then month. An absent optional sorts before any present one,
// so uncategorised groups come first in the map.
struct GroupKey {
    std::optional<std::int64_t> category_id;
    std::optional<std::int64_t> parent_id;
    std::string month;
    bool operator<(const GroupKey& o) const {
        return std::tie(category_id, parent_id, month) < std::tie(o.category_id, o.parent_id, o.month);
    }
};

// The running total stays a Decimal; only the final rounded figure goes to row.total_ron.
struct Group {
    CategoryMonthSummary row;
    Decimal total;
};

// The category, and its parent when it is a subcategory, as the row names them.
CategoryMonthSummary labelled(const std::optional<std::int64_t>& category_id,
                              const std::unordered_map<std::int64_t, TransactionCategory>& categories) {
    CategoryMonthSummary row;
    // A transaction with no category id keeps the default label "Uncategorised" and null ids.
    if (!category_id) return row;
    const auto found = categories.find(*category_id);
    if (found == categories.end()) return row;  // deleted since: counts as uncategorised
    row.category = found->second.name;
    row.category_id = category_id;
    if (const auto& parent_id = found->second.parent_id) {
        row.parent_category_id = parent_id;
        // A parent missing from the map leaves parent_category null while parent_category_id stays
        // set.
        if (const auto parent = categories.find(*parent_id); parent != categories.end())
            row.parent_category = parent->second.name;
    }
    return row;
}

// The parent's name groups a subcategory under it; a top-level category sorts by its own name.
const std::string& sort_name(const CategoryMonthSummary& row) {
    // For example, Fuel under Car sorts as "Car", next to the top-level Car row.
    return row.parent_category ? *row.parent_category : row.category;
}

}  // namespace

json ExpenseReportDTO::to_dict() const {
    json list = json::array();
    for (const auto& r : rows) {
        json item;
        item["category"] = r.category;
        item["category_id"] = r.category_id ? json(*r.category_id) : json(nullptr);
        item["parent_category"] = r.parent_category ? json(*r.parent_category) : json(nullptr);
        item["parent_category_id"] = r.parent_category_id ? json(*r.parent_category_id) : json(nullptr);
        item["month"] = r.month;
        item["total_ron"] = r.total_ron;
        item["count"] = r.count;
        list.push_back(std::move(item));
    }
    return {{"rows", std::move(list)}};
}

ExpenseReportDTO GetExpenseReportQueryHandler::handle(const GetExpenseReportQuery& q) {
    const ExchangeRates rates = rates_();
    std::unordered_map<std::int64_t, TransactionCategory> categories;
    // A category without an id is left out, so transactions pointing to it count as uncategorised.
    for (auto& c : categories_->list_all())
        if (c.id) categories.emplace(*c.id, std::move(c));

    std::map<GroupKey, Group> groups;
    TransactionListFilter page{q.date_from, q.date_to, kPageSize, 0};
    for (;; page.offset += kPageSize) {
        const auto transactions = transactions_->list_all(page);
        for (const auto& t : transactions) {
            CategoryMonthSummary label = labelled(t.category_id, categories);
            // The month is the first seven characters of processing_date, so "2024-03-15" gives
            // "2024-03". A shorter date is kept whole.
            GroupKey key{label.category_id, label.parent_category_id, t.processing_date.substr(0, 7)};
            // The label and month are stored only when the group is created by its first
            // transaction.
            auto [it, fresh] = groups.try_emplace(key);
            if (fresh) {
                it->second.row = std::move(label);
                it->second.row.month = key.month;
            }
            // Each amount is converted and added in Decimal; rounding waits until the group is
            // complete.
            it->second.total = it->second.total + to_ron(Decimal::from_double(t.amount), t.currency, rates);
            ++it->second.row.count;
        }
        // A short page ends the loop. A full last page costs one more call, which returns empty.
        if (static_cast<int>(transactions.size()) < kPageSize) break;
    }

    ExpenseReportDTO report;
    report.rows.reserve(groups.size());
    for (auto& [key, group] : groups) {
        // Rounded once per group, so rounding errors do not add up across transactions.
        group.row.total_ron = round_money(group.total).to_double();
        report.rows.push_back(std::move(group.row));
    }
    // The rows are sorted by month, then by sort name, then by category name. Ties keep the map's
    // key order. Example: in one month, Car sorts before Car's Fuel, because "Car" < "Fuel".
    std::stable_sort(report.rows.begin(), report.rows.end(), [](const auto& a, const auto& b) {
        return std::forward_as_tuple(a.month, sort_name(a), a.category) <
               std::forward_as_tuple(b.month, sort_name(b), b.category);
    });
    return report;
}

}  // namespace quorvel
