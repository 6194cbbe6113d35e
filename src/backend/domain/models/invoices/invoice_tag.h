#pragma once

#include <array>
#include <set>
#include <string>

namespace quorvel {

// A status label on an invoice. Tags are the same tag when their names are equal.
struct InvoiceTag {
    std::string name;
    std::string category;
    std::string display_name;
    std::string color;

    bool operator==(const InvoiceTag& other) const { return name == other.name; }
    bool operator<(const InvoiceTag& other) const { return name < other.name; }
};

// Holds each tag name once.
using InvoiceTagSet = std::set<InvoiceTag>;

// The only tags an invoice can carry.
struct InvoiceTags {
    static const InvoiceTag CREATED;
    static const InvoiceTag SENT;
    static const InvoiceTag RECEIVED;
    static const InvoiceTag PAID;

    static const std::array<InvoiceTag, 4>& all();
    // Exact, case-sensitive name; fails with "Tag '<name>' not found".
    static const InvoiceTag& get_by_name(const std::string& name);
};

}  // namespace quorvel
