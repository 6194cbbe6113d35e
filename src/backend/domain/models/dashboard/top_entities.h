#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel {

// One client's or supplier's invoices of a month.
struct TopEntity {
    std::string name;
    double total_amount = 0;
    std::string currency;
    int invoice_count = 0;
};

// Totals gathered by name in the order names are first met. Amounts of different currencies
// are added as plain numbers; an entry keeps the currency it was first met with.
class TopEntityTally {
public:
    void add(const std::string& name, double amount, const std::string& currency);
    bool has(const std::string& name) const;
    // Folds `from` into `to` (totals and counts added, `to` keeps its currency) or, when there is
    // no `to`, renames `from`, which then counts as met last.
    void rename(const std::string& from, const std::string& to);
    // Largest totals first, ties in the order met; totals rounded to cents.
    std::vector<TopEntity> top(std::size_t count) const;

private:
    std::vector<TopEntity>::iterator find(const std::string& name);

    std::vector<TopEntity> entries_;
};

}  // namespace quorvel
