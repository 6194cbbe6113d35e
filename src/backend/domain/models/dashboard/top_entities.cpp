/*
 * Accumulates invoice totals and counts per name in a vector that is scanned linearly, so vector
 * order is first-met order. top works on a copy and rounds only that copy; the stored sums stay
 * unrounded.
 */
#include "domain/models/dashboard/top_entities.h"

#include <algorithm>

#include "domain/money/decimal.h"

namespace quorvel {

std::vector<TopEntity>::iterator TopEntityTally::find(const std::string& name) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const TopEntity& e) { return e.name == name; });
}

bool TopEntityTally::has(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const TopEntity& e) { return e.name == name; });
}

void TopEntityTally::add(const std::string& name, double amount, const std::string& currency) {
    auto it = find(name);
    // A new name starts at zero with the currency of its first amount; later currencies are not
    // recorded.
    if (it == entries_.end()) it = entries_.insert(entries_.end(), TopEntity{name, 0, currency, 0});
    it->total_amount += amount;
    ++it->invoice_count;
}

void TopEntityTally::rename(const std::string& from, const std::string& to) {
    if (from == to) return;
    auto source = find(from);
    if (source == entries_.end()) return;
    // The entry is erased before `to` is looked up, so the target iterator stays valid. Appending
    // the moved entry makes it count as met last.
    TopEntity moved = std::move(*source);
    entries_.erase(source);
    if (auto target = find(to); target != entries_.end()) {
        target->total_amount += moved.total_amount;
        target->invoice_count += moved.invoice_count;
        return;
    }
    moved.name = to;
    entries_.push_back(std::move(moved));
}

std::vector<TopEntity> TopEntityTally::top(std::size_t count) const {
    std::vector<TopEntity> out = entries_;
    std::stable_sort(out.begin(), out.end(),
                     [](const TopEntity& a, const TopEntity& b) { return a.total_amount > b.total_amount; });
    if (out.size() > count) out.resize(count);
    // Rounding comes after sorting, so order follows the unrounded sums: 10.004 sorts above 10.001
    // though both show 10.00.
    for (auto& e : out) e.total_amount = Decimal::from_double(e.total_amount).round_half_even(2).to_double();
    return out;
}

}  // namespace quorvel
