/*
 * Turns the text of an ING statement's date, amount and balance fields into values, throwing
 * statement_text::RowError with a worded message when a row's field cannot be read. Dates take a
 * fast path when they are a plain, in-range DD.MM.YYYY written straight into the caller's ten-byte
 * buffer; anything else goes through convert_date, which splits on the dots, reads each part as a
 * whole number and checks its range. Amounts and balances share one reader that swaps "," for "."
 * before parsing: a bad amount throws, while a bad balance only logs and becomes 0.0.
 */
#include "adapters/processor/ing/ing_fields.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "adapters/processor/text/statement_text.h"
#include "common/log.h"

namespace quorvel::ing {
namespace {

using statement_text::RowError;

// A whole number with blanks around it and an optional sign; its canonical text for messages.
struct WholeNumber {
    // Twelve digits at most, after leading zeros are stripped, so value cannot overflow long long;
    // anything longer would fail every range check, none of which goes past 2100.
    bool fits;           // false when it is too large for the checks to pass anyway
    long long value;
    std::string text;
};

// Only an optional sign followed by digits is accepted; an empty part, a lone sign or any other
// character gives nothing.
std::optional<WholeNumber> parse_whole_number(std::string_view raw) {
    std::string_view text = statement_text::trim(raw);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    // The message text drops leading zeros and never shows "-0": for example "-0042" gives "-42"
    // with value -42, and "-000" gives "0".
    WholeNumber number{text.size() <= 12, 0, (negative && text != "0" ? "-" : "") + std::string(text)};
    if (number.fits) {
        for (char c : text) number.value = number.value * 10 + (c - '0');
        if (negative) number.value = -number.value;
    }
    return number;
}

}  // namespace

namespace {

// The caller must make sure s has two characters from at; convert_date_into checks the size first,
// and && stops before any read past the view.
bool two_digits(std::string_view s, std::size_t at, int& value) {
    const char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

}  // namespace

void convert_date_into(std::string_view date_str, char* out) {
    // The common form, DD.MM.YYYY with every part in range, reads without a detour; anything
    // else takes the general way, which also words the errors.
    int day, month, century, year;
    // For example "05.03.2024" becomes "2024-03-05"; out receives exactly ten bytes and no
    // terminator.
    if (date_str.size() == 10 && date_str[2] == '.' && date_str[5] == '.' && two_digits(date_str, 0, day) &&
        two_digits(date_str, 3, month) && two_digits(date_str, 6, century) && two_digits(date_str, 8, year) &&
        day >= 1 && day <= 31 && month >= 1 && month <= 12 && century * 100 + year >= 1900 &&
        century * 100 + year <= 2100) {
        std::memcpy(out, date_str.data() + 6, 4);
        out[4] = '-';
        std::memcpy(out + 5, date_str.data() + 3, 2);
        out[7] = '-';
        std::memcpy(out + 8, date_str.data(), 2);
        return;
    }
    // A date that fails throws here; one that passes always prints as ten characters, since the
    // range checks keep the year at four digits and the month and day at two.
    const std::string converted = convert_date(date_str);
    std::memcpy(out, converted.data(), 10);
}

std::string convert_date(std::string_view date_str) {
    if (date_str.empty()) throw RowError("Date string is empty");
    const auto fail = [&](const std::string& inner) {
        throw RowError("Invalid date format '" + std::string(date_str) + "': " + inner);
    };

    std::size_t dots = 0;
    for (char c : date_str) dots += c == '.';
    if (dots != 2) fail("Expected DD.MM.YYYY format, got: " + std::string(date_str));
    const std::size_t first = date_str.find('.');
    const std::size_t second = date_str.find('.', first + 1);
    // A part may be empty, as the day in "..2024" is, and that is then rejected as not a whole
    // number.
    const std::string_view parts[3] = {date_str.substr(0, first), date_str.substr(first + 1, second - first - 1),
                                       date_str.substr(second + 1)};
    std::optional<WholeNumber> numbers[3];
    for (int i = 0; i < 3; ++i) {
        numbers[i] = parse_whole_number(parts[i]);
        if (!numbers[i]) fail("Not a whole number: '" + std::string(parts[i]) + "'");
    }
    const WholeNumber& day = *numbers[0];
    const WholeNumber& month = *numbers[1];
    const WholeNumber& year = *numbers[2];
    // Errors quote the canonical text: a day of "00" is reported as "Invalid day: 0".
    if (!day.fits || day.value < 1 || day.value > 31) fail("Invalid day: " + day.text);
    if (!month.fits || month.value < 1 || month.value > 12) fail("Invalid month: " + month.text);
    if (!year.fits || year.value < 1900 || year.value > 2100) fail("Invalid year: " + year.text);

    char out[16];
    // Sixteen bytes hold the ten characters and the terminating NUL.
    std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld", year.value, month.value, day.value);
    return out;
}

namespace {

std::optional<double> read_amount(std::string_view text) {
    const std::string_view trimmed = statement_text::trim(text);
    if (trimmed.empty()) return 0.0;
    // Amounts are short: the copy with "." for "," stays on the stack.
    char local[64];
    std::string heap;
    char* normalised = local;
    // The text is passed on with its explicit length and no terminator, so exactly 64 characters
    // still fit local.
    if (trimmed.size() > sizeof local) {
        heap.assign(trimmed);
        normalised = heap.data();
    } else {
        std::memcpy(local, trimmed.data(), trimmed.size());
    }
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (normalised[i] == ',') normalised[i] = '.';
    }
    return statement_text::parse_decimal(std::string_view(normalised, trimmed.size()));
}

}  // namespace

double parse_amount(std::string_view amount_str) {
    const auto value = read_amount(amount_str);
    // The message quotes the trimmed text, not the raw field.
    if (!value) throw RowError("Invalid amount value: " + std::string(statement_text::trim(amount_str)));
    return *value;
}

double parse_balance(std::string_view balance_str) {
    const auto value = read_amount(balance_str);
    if (!value) {
        // A bad balance keeps the row, with a balance of 0.0.
        log::warning("Invalid balance value: " + std::string(statement_text::trim(balance_str)) + ", using 0.0");
        return 0.0;
    }
    return *value;
}

}  // namespace quorvel::ing
