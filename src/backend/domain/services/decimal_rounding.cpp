/*
 * Rounds a double half away from zero using its shortest decimal text rather than its binary
 * value. It splits that text into digits and a power of ten, rounds the digit string by hand, then
 * reads the result back with strtod.
 */
#include "domain/services/decimal_rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quorvel {

double round_half_away_from_zero(double value, int places) {
    if (!std::isfinite(value)) return value;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);

    // Split the shortest text into sign, digits and a power of ten: value = digits * 10^exponent.
    bool negative = false;
    size_t p = 0;
    if (p < text.size() && text[p] == '-') {
        negative = true;
        ++p;
    }
    std::string digits;
    int exponent = 0;
    bool after_point = false;
    for (; p < text.size() && text[p] != 'e' && text[p] != 'E'; ++p) {
        if (text[p] == '.') {
            after_point = true;
            continue;
        }
        digits += text[p];
        if (after_point) --exponent;
    }
    if (p < text.size()) exponent += std::atoi(text.c_str() + p + 1);
    // Example: 1.5 at 2 places has exponent -1 and is returned unchanged.
    if (exponent >= -places) return value;  // already exact at this precision

    const size_t dropped = static_cast<size_t>(-places - exponent);
    std::string kept = dropped < digits.size() ? digits.substr(0, digits.size() - dropped) : "";
    // "1e-05" at 2 places drops three digits from a one-digit string, so kept becomes "0", the
    // implied dropped digit is '0', and the result is 0.
    const char first_dropped = dropped <= digits.size() ? digits[digits.size() - dropped] : '0';
    if (kept.empty()) kept = "0";
    // Only the first dropped digit decides. Example: 9.996 at 2 places keeps "999", drops '6', and
    // the carry ripples to "1000", which reads back as 10.
    if (first_dropped >= '5') {
        // Add one in the last kept place.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[static_cast<size_t>(i)];
    }
    const std::string out = (negative ? "-" : "") + kept + "e-" + std::to_string(places);
    return std::strtod(out.c_str(), nullptr);
}

}  // namespace quorvel
