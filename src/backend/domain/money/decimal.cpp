/*
 * Implements exact decimal arithmetic on an arbitrary-size integer coefficient and a power-of-ten
 * exponent. Parsing, of text or of a double's shortest text, fills both parts. Addition aligns the
 * operands to the smaller exponent and multiplication adds exponents; both then cut the result to
 * the precision limit with ties to even. Fixed-place rounding and precision cuts share one helper
 * that divides by a power of ten and rounds on the remainder.
 */
#include "domain/money/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace quorvel {
namespace {

using Coefficient = Decimal::Coefficient;

// Powers up to 10^79 come from a table filled once, and larger ones are computed. Every caller
// here passes n >= 0.
Coefficient pow10(int n) {
    static const std::array<Coefficient, 80> table = [] {
        std::array<Coefficient, 80> t;
        t[0] = 1;
        for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    if (n < static_cast<int>(table.size())) return table[static_cast<size_t>(n)];
    return boost::multiprecision::pow(Coefficient(10), static_cast<unsigned>(n));
}

// Number of decimal digits of |c| (1 for zero).
int digit_count(const Coefficient& c) {
    if (c.is_zero()) return 1;
    const Coefficient m = abs(c);
    // The highest set bit times log10(2) estimates the digit count, and the two loops correct it.
    // Example: 1000 has highest bit 9, the estimate is 3, and since 10^3 <= 1000 the count rises
    // to 4.
    int n = static_cast<int>(static_cast<double>(boost::multiprecision::msb(m)) * 0.30102999566398120) + 1;
    while (pow10(n) <= m) ++n;
    while (n > 1 && pow10(n - 1) > m) --n;
    return n;
}

enum class Tie { Even, AwayFromZero };

// c / 10^n rounded to an integer; ties decided by `tie`.
Coefficient divide_rounded(const Coefficient& c, int n, Tie tie) {
    if (n <= 0) return c * pow10(-n);
    const Coefficient d = pow10(n);
    Coefficient q, r;
    boost::multiprecision::divide_qr(abs(c), d, q, r);
    const Coefficient twice = r * 2;
    // Compares twice the remainder with the divisor. Example: 25 / 10 leaves 5, and 10 equals 10,
    // an exact tie: Even keeps quotient 2, AwayFromZero gives 3. The magnitude is rounded first,
    // then the sign is restored.
    const bool up =
        twice > d || (twice == d && (tie == Tie::AwayFromZero || boost::multiprecision::bit_test(q, 0)));
    if (up) ++q;
    return c.sign() < 0 ? Coefficient(-q) : q;
}

}  // namespace

Decimal Decimal::from_double(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    char buf[64];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // double. That text may be scientific, like "1e+22", which parse accepts.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) throw std::invalid_argument("cannot format number");
    return parse(std::string_view(buf, static_cast<size_t>(end - buf)));
}

Decimal Decimal::parse(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    // A lone sign or a lone "." has no digits and fails below; "5." and ".5" are accepted.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    Coefficient c = 0;
    int exponent = 0;
    int digits = 0;
    bool in_fraction = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            // Each fraction digit lowers the exponent: "12.34" gives coefficient 1234 and exponent
            // -2.
            c = c * 10 + (ch - '0');
            ++digits;
            if (in_fraction) --exponent;
        } else if (ch == '.' && !in_fraction) {
            in_fraction = true;
        } else {
            break;
        }
    }
    if (digits == 0) throw std::invalid_argument("not a decimal number");
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        int e = 0;
        const char* first = text.data() + i;
        if (i < text.size() && text[i] == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), e);
        if (ec != std::errc() || ptr == first) throw std::invalid_argument("not a decimal number");
        i = static_cast<size_t>(ptr - text.data());
        exponent += e;
    }
    if (i != text.size()) throw std::invalid_argument("not a decimal number");
    return Decimal(negative ? Coefficient(-c) : c, exponent);
}

Decimal Decimal::rounded_to_precision(int digits) const {
    const int n = digit_count(coefficient_);
    if (n <= digits) return *this;
    Coefficient c = divide_rounded(coefficient_, n - digits, Tie::Even);
    int e = exponent_ + n - digits;
    // 99.96 at three digits rounds up to 100.0: one digit too many.
    if (digit_count(c) > digits) {
        c /= 10;
        ++e;
    }
    return Decimal(std::move(c), e);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int e = std::min(a.exponent_, b.exponent_);
    // Scaling to the smaller exponent is exact. Example: 1.5 + 0.25 becomes 150 + 25 at exponent
    // -2, giving 175, which is 1.75.
    Coefficient sum = a.coefficient_ * pow10(a.exponent_ - e) + b.coefficient_ * pow10(b.exponent_ - e);
    return Decimal(std::move(sum), e).rounded_to_precision(Decimal::kPrecision);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    return Decimal(a.coefficient_ * b.coefficient_, a.exponent_ + b.exponent_)
        .rounded_to_precision(Decimal::kPrecision);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int e = std::min(a.exponent_, b.exponent_);
    const Coefficient x = a.coefficient_ * pow10(a.exponent_ - e);
    const Coefficient y = b.coefficient_ * pow10(b.exponent_ - e);
    if (x < y) return std::strong_ordering::less;
    if (x > y) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

Decimal Decimal::quantized(int places, Rounding mode) const {
    // Example: 2.675 is (2675, -3). At 2 places the shift is 1, and 2675 / 10 is 267 with a tie of
    // 5; both modes give 268 here, since 267 is odd.
    const int shift = -places - exponent_;  // digits to drop; negative: digits to add
    return Decimal(
        divide_rounded(coefficient_, shift, mode == Rounding::HalfEven ? Tie::Even : Tie::AwayFromZero),
        -places);
}

Decimal Decimal::round_half_away_from_zero(int places) const {
    return quantized(places, Rounding::HalfAwayFromZero);
}

Decimal Decimal::round_half_even(int places) const { return quantized(places, Rounding::HalfEven); }

double Decimal::to_double() const {
    // Scientific text of coefficient and exponent leaves the only rounding to strtod.
    const std::string text = coefficient_.str() + "e" + std::to_string(exponent_);
    return std::strtod(text.c_str(), nullptr);
}

std::string Decimal::to_string() const {
    std::string digits = Coefficient(abs(coefficient_)).str();
    const std::string sign = coefficient_.sign() < 0 ? "-" : "";
    if (exponent_ >= 0) return sign + digits + std::string(static_cast<size_t>(exponent_), '0');
    const size_t places = static_cast<size_t>(-exponent_);
    // Left zeros keep a digit before the point: coefficient 5 at exponent -2 becomes "005", then
    // "0.05".
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, ".");
    return sign + digits;
}

}  // namespace quorvel
