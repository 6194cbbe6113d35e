/*
 * Turns an amount into fixed text and hashes it, with account number, processing date and details,
 * into a hex SHA-256 string that identifies a transaction. transaction_amount_text writes into a
 * caller buffer of kAmountTextMax chars; transaction_hash_input joins the four parts with '|';
 * hash_into feeds the same pieces to the hasher one by one. The string, StatementFields and view
 * overloads all go through hash_into, so the same four values give the same hash whichever is
 * used.
 */
#include "domain/models/bank/transaction_hash.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/sha256.h"

namespace quorvel {

std::size_t transaction_amount_text(double amount, char* out) {
    const auto put = [&](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return text.size();
    };
    // NaN gives "nan" whatever its sign bit.
    if (std::isnan(amount)) return put("nan");
    if (std::isinf(amount)) return put(amount < 0 ? "-inf" : "inf");

    // Shortest round-trip digits, in scientific form: [-]d[.ddd]e[+-]xx.
    char buffer[64];
    // Scientific form gives digits and exponent in one shape: 1234.5 becomes "1.2345e+03", so
    // digits 12345, count 5, exponent 3.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));

    std::size_t n = 0;
    // The sign is written and stripped first, so the parsing below sees only the magnitude; -0.0
    // comes out as "-0.0".
    if (sci.front() == '-') {
        out[n++] = '-';
        sci.remove_prefix(1);
    }
    const auto e_pos = sci.find('e');
    char digits[32];
    std::size_t count = 0;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') digits[count++] = c;
    }
    const std::string_view exponent_text = sci.substr(e_pos + 1);
    int exponent = 0;
    std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                    exponent_text.data() + exponent_text.size(), exponent);

    // Exponents below -4 or from 16 up stay scientific, with at least two exponent digits: 0.00001
    // gives "1e-05", 1e16 gives "1e+16".
    if (exponent < -4 || exponent >= 16) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            std::memcpy(out + n, digits + 1, count - 1);
            n += count - 1;
        }
        out[n++] = 'e';
        out[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out[n++] = '0';
        n = static_cast<std::size_t>(std::to_chars(out + n, out + kAmountTextMax, magnitude).ptr - out);
        return n;
    }

    // For 1234.5, point is 4, below count 5, so the last branch writes "1234" then "." then "5".
    const int point = exponent + 1;  // digits before the decimal point
    // Below one: 0.05 has exponent -2, point -1, giving "0." plus one zero plus "5".
    if (point <= 0) {
        out[n++] = '0';
        out[n++] = '.';
        std::memset(out + n, '0', static_cast<std::size_t>(-point));
        n += static_cast<std::size_t>(-point);
        std::memcpy(out + n, digits, count);
        n += count;
    } else if (static_cast<std::size_t>(point) >= count) {
        // Whole numbers: 100 has digits "1" and point 3, so two zeros are padded and ".0" added,
        // giving "100.0"; zero gives "0.0".
        std::memcpy(out + n, digits, count);
        n += count;
        std::memset(out + n, '0', static_cast<std::size_t>(point) - count);
        n += static_cast<std::size_t>(point) - count;
        out[n++] = '.';
        out[n++] = '0';
    } else {
        const auto whole = static_cast<std::size_t>(point);
        std::memcpy(out + n, digits, whole);
        n += whole;
        out[n++] = '.';
        std::memcpy(out + n, digits + whole, count - whole);
        n += count - whole;
    }
    return n;
}

std::string transaction_amount_text(double amount) {
    char out[kAmountTextMax];
    return std::string(out, transaction_amount_text(amount, out));
}

std::string transaction_hash_input(std::string_view account_number, std::string_view processing_date,
                                   double amount, std::string_view transaction_details) {
    char amount_text[kAmountTextMax];
    const std::string_view amount_view(amount_text, transaction_amount_text(amount, amount_text));
    std::string text;
    text.reserve(account_number.size() + processing_date.size() + transaction_details.size() + amount_view.size() + 3);
    text += account_number;
    text += '|';
    text += processing_date;
    text += '|';
    text += amount_view;
    text += '|';
    text += transaction_details;
    return text;
}

namespace {

// Hashes the pieces of the input text without putting them together first.
void hash_into(std::string_view account_number, std::string_view processing_date, double amount,
               std::string_view transaction_details, char* out) {
    char amount_text[kAmountTextMax];
    const std::string_view amount_view(amount_text, transaction_amount_text(amount, amount_text));
    sha256_hex_into({account_number, "|", processing_date, "|", amount_view, "|", transaction_details}, out);
}

}  // namespace

std::string transaction_hash(std::string_view account_number, std::string_view processing_date,
                             double amount, std::string_view transaction_details) {
    // 64 chars is the hex length of a SHA-256 digest; hash_into writes it in place.
    std::string hash(64, '\0');
    hash_into(account_number, processing_date, amount, transaction_details, hash.data());
    return hash;
}

std::string transaction_hash(const StatementFields& fields) {
    return transaction_hash(fields.account_number, fields.processing_date, fields.amount,
                            fields.transaction_details);
}

// out must hold 64 chars; no string is built, so rows streamed as views are hashed without copying
// them.
void transaction_hash_into(const StatementFieldsView& fields, char* out) {
    hash_into(fields.account_number, fields.processing_date, fields.amount, fields.transaction_details, out);
}

}  // namespace quorvel
