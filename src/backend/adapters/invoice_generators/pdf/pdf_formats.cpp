/*
 * Formats invoice values as text for the PDF. Amounts and VAT rates are handled as decimal digit
 * strings, never as floating point, through split and round_and_trim. Quantities use the shortest
 * round-trip text of a double, dates are written in English with a weekday and an ordinal suffix,
 * and IBANs are regrouped by four.
 */
#include "adapters/invoice_generators/pdf/pdf_formats.h"

#include <charconv>
#include <stdexcept>

namespace quorvel::pdf_format {
namespace {

// Splits "-123.4567" into sign, integer digits and fraction digits.
struct DecimalText {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

// Reads an optional sign, then the digits before and after the first dot; an empty integer part
// becomes "0", so ".5" reads as 0.5. Any other character, including a second dot or an exponent,
// throws invalid_argument.
DecimalText split(const std::string& text) {
    DecimalText d;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
    const size_t dot = text.find('.', i);
    d.integer = text.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
    if (dot != std::string::npos) d.fraction = text.substr(dot + 1);
    if (d.integer.empty()) d.integer = "0";
    for (char c : d.integer + d.fraction) {
        if (c < '0' || c > '9') throw std::invalid_argument("Not a decimal number: " + text);
    }
    return d;
}

// Rounds to `places` decimals, ties to even, and writes it with trailing zeros and point removed.
std::string round_and_trim(const std::string& text, size_t places) {
    DecimalText d = split(text);
    // Keeps `places` fraction digits, padded with zeros, as one digit string. A tie rounds up only
    // when the last kept digit is odd: to four places, 2.34565 stays 2.3456 and 2.34575 becomes
    // 2.3458. A carry through nines adds a digit, so 9.99995 gives 10.
    std::string digits = d.integer + d.fraction.substr(0, std::min(places, d.fraction.size()));
    digits.append(places - std::min(places, d.fraction.size()), '0');
    if (d.fraction.size() > places) {
        const std::string rest = d.fraction.substr(places);
        const bool above_half = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool odd = (digits.back() - '0') % 2 == 1;
        if (above_half || (half && odd)) {
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i < 0) digits.insert(digits.begin(), '1');
            else ++digits[i];
        }
    }
    std::string integer = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const size_t nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? "0" : integer.substr(nz);
    // A result that rounds to zero loses its minus sign, so -0.00001 gives "0".
    const bool zero = integer == "0" && fraction.empty();
    return (d.negative && !zero ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

int weekday(const Date& d) {  // 0 = Sunday
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the previous year.
    int y = d.year - (d.month < 3 ? 1 : 0);
    return (y + y / 4 - y / 100 + y / 400 + t[d.month - 1] + d.day) % 7;
}

}  // namespace

std::string amount(const std::string& decimal_text) { return round_and_trim(decimal_text, 4); }

std::string vat_rate(const std::string& fraction_text) {
    // Times 100 is a shift of the decimal point by two places.
    DecimalText d = split(fraction_text);
    std::string fraction = d.fraction;
    // Pads the fraction to two digits so the shift always has digits to move: 0.19 becomes "019."
    // and gives 19%, and 0.055 becomes "005.5" and gives 5.5%.
    fraction.append(fraction.size() < 2 ? 2 - fraction.size() : 0, '0');
    const std::string shifted = (d.negative ? "-" : "") + d.integer + fraction.substr(0, 2) + "." + fraction.substr(2);
    return round_and_trim(shifted, 2) + "%";
}

std::string quantity(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, end);
    // Checks for n as well as e, so that inf and nan do not get ".0" appended.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

std::string date(const std::optional<Date>& value) {
    if (!value) return "\u2014";
    const int day = value->day;
    const char* suffix = "th";
    // Days 4 to 20 and 24 to 30 take "th", and the rest go by their last digit, so 22 gives "nd"
    // and 31 gives "st". The format pads the day to two digits.
    if (!((day >= 4 && day <= 20) || (day >= 24 && day <= 30))) {
        switch (day % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
        }
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %s %02d%s %04d", kWeekdays[weekday(*value)], kMonths[value->month - 1], day,
                  suffix, value->year);
    return buf;
}

std::string iban(const std::string& value) {
    std::string compact;
    for (char c : value) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact.push_back(c);
    }
    std::string out;
    for (size_t i = 0; i < compact.size(); i += 4) {
        if (!out.empty()) out.push_back(' ');
        out += compact.substr(i, 4);
    }
    return out;
}

}  // namespace quorvel::pdf_format
