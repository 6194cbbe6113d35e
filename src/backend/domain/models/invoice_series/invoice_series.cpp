/*
 * Builds and checks invoice numbering series, and formats the next number from prefix, separator
 * and zero-padded counter. create trims and checks the fields a caller types in; validate adds the
 * counter rule for a series read back. Neither changes counter, and get_next_invoice_number only
 * reads it.
 */
#include "domain/models/invoice_series/invoice_series.h"

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Characters, not bytes: a prefix with diacritics counts each letter once.
size_t char_count(const std::string& utf8) {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts code points:
    // "Ș" is two bytes but one character.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void check_rules(const InvoiceSeries& s) {
    if (trim(s.name).empty()) throw InvalidValueError("Series name is required");
    if (char_count(s.prefix) > 20) throw InvalidValueError("Prefix must be 20 characters or less");
    if (char_count(s.separator) > 5) throw InvalidValueError("Separator must be 5 characters or less");
    if (s.counter_min_length < 1 || s.counter_min_length > 10)
        throw InvalidValueError("Counter minimum length must be between 1 and 10");
}

}  // namespace

std::string trim(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

InvoiceSeries InvoiceSeries::create(const std::string& name, const std::string& prefix,
                                    const std::string& separator, int counter_min_length,
                                    const std::string& description, bool is_default) {
    InvoiceSeries s;
    s.name = trim(name);
    s.prefix = trim(prefix);
    // The separator is not trimmed, so " - " stays three characters.
    s.separator = separator;
    s.counter_min_length = counter_min_length;
    s.description = trim(description);
    s.is_default = is_default;
    check_rules(s);
    return s;
}

void InvoiceSeries::validate() const {
    check_rules(*this);
    if (counter < 1) throw InvalidValueError("Counter must be at least 1");
}

std::string InvoiceSeries::get_next_invoice_number() const {
    std::string digits = std::to_string(counter);
    // Padding only lengthens: counter 7 with length 4 gives 0007, while counter 12345 stays 12345.
    // With prefix F and separator "-" the number is F-0007.
    if (digits.size() < static_cast<size_t>(counter_min_length))
        digits.insert(0, static_cast<size_t>(counter_min_length) - digits.size(), '0');
    return prefix + separator + digits;
}

}  // namespace quorvel
