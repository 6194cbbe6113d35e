#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/date.h"

namespace quorvel {

// A Romanian business is identified by its fiscal code (CUI, with or without "RO") and its
// trade register number.
struct RomanianBusinessIdentifiers {
    std::string cui;
    std::string reg_com;
};

// The identifier variants a business can have; only the Romanian one is stored today.
using BusinessIdentifiers = std::variant<RomanianBusinessIdentifiers>;

struct Address {
    std::string country;
    std::optional<std::string> county;
    std::string city;
    std::string address;  // street and number
    std::optional<std::string> postal_code;
};

struct Contact {
    std::string name;
    std::string email;
    std::string phone;
};

// The business's own identity, as printed on its invoices.
struct Business {
    std::string name;
    BusinessIdentifiers identifiers;
    Address address;
    std::vector<Contact> contacts;
    bool vat_payer = false;
    std::string vat_code;
    std::string currency = "RON";
    std::string logo_path;
    std::optional<Date> registration_date;
    std::string website;

    const RomanianBusinessIdentifiers& romanian_identifiers() const {
        return std::get<RomanianBusinessIdentifiers>(identifiers);
    }
};

// The fiscal code as e-Factura and the cloud service want it: leading "R" and "O" removed.
inline std::string fiscal_code_without_prefix(const std::string& cui) {
    size_t start = 0;
    while (start < cui.size() && (cui[start] == 'R' || cui[start] == 'O')) ++start;
    return cui.substr(start);
}

}  // namespace quorvel
