#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// A numbering sequence for invoices: prefix + separator + zero-padded counter.
struct InvoiceSeries {
    int64_t id = 0;
    std::string name;
    std::string prefix;
    std::string separator;
    int64_t counter = 1;  // the number the next invoice gets
    int counter_min_length = 4;
    std::string description;
    bool is_default = false;
    bool is_active = true;

    // A new active series at counter 1; name, prefix and description trimmed, separator kept.
    static InvoiceSeries create(const std::string& name, const std::string& prefix = "",
                                const std::string& separator = "", int counter_min_length = 4,
                                const std::string& description = "", bool is_default = false);

    // Checks the rules of a stored series, counter included; invalid-value error on the first broken one.
    void validate() const;
    std::string get_next_invoice_number() const;
    bool can_be_deleted() const { return !is_default; }
};

// Leading and trailing white space removed.
std::string trim(const std::string& text);

}  // namespace quorvel
