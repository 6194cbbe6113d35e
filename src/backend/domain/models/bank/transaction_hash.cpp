#include "domain/models/bank/transaction_hash.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "common/sha256.h"

namespace quorvel {

std::string transaction_amount_text(double amount) {
    if (std::isnan(amount)) return "nan";
    if (std::isinf(amount)) return amount < 0 ? "-inf" : "inf";

    // Shortest round-trip digits, in scientific form: [-]d[.ddd]e[+-]xx.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));

    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    const auto e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

    if (exponent < -4 || exponent >= 16) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
        return out;
    }

    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
        out += ".0";
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(point), std::string::npos);
    }
    return out;
}

std::string transaction_hash_input(std::string_view account_number, std::string_view processing_date,
                                   double amount, std::string_view transaction_details) {
    std::string text;
    text.reserve(account_number.size() + processing_date.size() + transaction_details.size() + 32);
    text += account_number;
    text += '|';
    text += processing_date;
    text += '|';
    text += transaction_amount_text(amount);
    text += '|';
    text += transaction_details;
    return text;
}

std::string transaction_hash(std::string_view account_number, std::string_view processing_date,
                             double amount, std::string_view transaction_details) {
    return sha256_hex(transaction_hash_input(account_number, processing_date, amount, transaction_details));
}

std::string transaction_hash(const StatementFields& fields) {
    return transaction_hash(fields.account_number, fields.processing_date, fields.amount,
                            fields.transaction_details);
}

}  // namespace quorvel
