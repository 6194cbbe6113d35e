/*
 * Implements the exact decimal as a signed 128-bit coefficient and a non-negative scale, where
 * value = coefficient / 10^scale. Every step that could leave 128 bits goes through checked_mul or
 * checked_add and throws std::overflow_error instead of wrapping, and scales are capped at
 * kMaxScale. Addition and comparison first align both operands to the larger scale, while
 * multiplication adds the scales. Value is lost only in round_half_even and in to_fixed through
 * it.
 */
#include "efactura/decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace efactura {
namespace {

// Beyond this many places the coefficient could not hold a useful integer part.
constexpr int kMaxScale = 30;

__int128 checked_mul(__int128 a, __int128 b) {
    __int128 r;
    if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("decimal value out of range");
    return r;
}

__int128 checked_add(__int128 a, __int128 b) {
    __int128 r;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("decimal value out of range");
    return r;
}

// Each step is checked, so 10^n throws from n = 39 on: 10^38 still fits a signed 128-bit integer,
// but 10^39 does not.
__int128 pow10(int n) {
    __int128 r = 1;
    for (int i = 0; i < n; ++i) r = checked_mul(r, 10);
    return r;
}

// Brings both coefficients to the larger scale.
void align(__int128& a, int& sa, __int128& b, int& sb) {
    // Only the operand with fewer places is scaled up: 1.5 (15 at scale 1) and 0.25 (25 at scale
    // 2) become 150 and 25 at scale 2.
    if (sa < sb) {
        a = checked_mul(a, pow10(sb - sa));
        sa = sb;
    } else if (sb < sa) {
        b = checked_mul(b, pow10(sa - sb));
        sb = sa;
    }
}

std::string digits_of(__int128 v) {  // v >= 0
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

}  // namespace

Decimal::Decimal(long long value) : coefficient_(value), scale_(0) {}

// Accepts an optional sign, digits with at most one point, an optional exponent and nothing after.
// A text with no digit or with trailing characters throws. The exponent then shifts the scale:
// "1.25e-1" reads 125 at scale 2 and becomes scale 3, i.e. 0.125. "1e3" gives scale -3, which is
// folded into the coefficient as 1000 at scale 0.
Decimal Decimal::parse(std::string_view text) {
    auto fail = [&]() -> Decimal {
        throw std::invalid_argument("could not convert '" + std::string(text) + "' to a decimal number");
    };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    __int128 coefficient = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            coefficient = checked_add(checked_mul(coefficient, 10), c - '0');
            ++digits;
            if (point) ++scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return fail();
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), exponent);
        if (ec != std::errc() || end == text.data() + i || exponent > 60) return fail();
        i = static_cast<size_t>(end - text.data());
        if (exp_negative) exponent = -exponent;
    }
    if (i != text.size()) return fail();
    scale -= exponent;
    if (scale < 0) {
        coefficient = checked_mul(coefficient, pow10(-scale));
        scale = 0;
    }
    if (scale > kMaxScale) return fail();
    return Decimal(negative ? -coefficient : coefficient, scale);
}

Decimal Decimal::from_double(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    char buffer[512];
    // With chars_format::general and no precision, std::to_chars writes the shortest text that
    // reads back as the same double, in fixed or exponent form; parse accepts both, e.g. "0.1" or
    // "1e+22".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    if (ec != std::errc()) throw std::invalid_argument("number too long");
    return parse(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

Decimal Decimal::round_half_even(int places) const {
    if (places < 0) places = 0;
    if (scale_ <= places) return *this;
    __int128 divisor = pow10(scale_ - places);
    __int128 quotient = coefficient_ / divisor;  // truncates toward zero
    __int128 remainder = coefficient_ % divisor;
    // The tie test uses the magnitude: twice the dropped part against the divisor. For 0.125 to 2
    // places, the quotient is 12 and twice the remainder equals 10, the divisor; 12 is even, so
    // the result is 0.12. For -0.135 the quotient is -13, which is odd, so it moves away from zero
    // to -0.14.
    __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    bool away = twice > divisor || (twice == divisor && quotient % 2 != 0);
    if (away) quotient += coefficient_ < 0 ? -1 : 1;
    return Decimal(quotient, places);
}

std::string Decimal::to_fixed(int places) const {
    Decimal r = round_half_even(places);
    __int128 c = r.coefficient_;
    // round_half_even leaves a value with fewer places untouched, so it is padded here: 5 at two
    // places becomes 500.
    if (r.scale_ < places) c = checked_mul(c, pow10(places - r.scale_));
    bool negative = c < 0;
    std::string digits = digits_of(negative ? -c : c);
    if (places > 0) {
        // Zeros on the left give at least one digit before the point: 0.05 has digits "5", which
        // become "005" and then "0.05".
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, static_cast<size_t>(places + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(places), ".");
    }
    return negative ? "-" + digits : digits;
}

std::string Decimal::to_string() const {
    __int128 c = coefficient_;
    int s = scale_;
    // Only trailing zeros are stripped, so the value is unchanged: 1.500 (1500 at scale 3) becomes
    // 15 at scale 1 and prints "1.5".
    while (s > 0 && c % 10 == 0) {
        c /= 10;
        --s;
    }
    return Decimal(c, s).to_fixed(s);
}

Decimal Decimal::operator-() const { return Decimal(-coefficient_, scale_); }

Decimal operator+(const Decimal& a, const Decimal& b) {
    __int128 ca = a.coefficient_, cb = b.coefficient_;
    int sa = a.scale_, sb = b.scale_;
    align(ca, sa, cb, sb);
    return Decimal(checked_add(ca, cb), sa);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

// Scales add, so 1.25 × 0.2 is 125 × 2 = 250 at scale 3. A product beyond kMaxScale places throws
// instead of being rounded.
Decimal operator*(const Decimal& a, const Decimal& b) {
    int scale = a.scale_ + b.scale_;
    if (scale > kMaxScale) throw std::overflow_error("decimal value out of range");
    return Decimal(checked_mul(a.coefficient_, b.coefficient_), scale);
}

Decimal Decimal::divided_by_power_of_ten(int places) const {
    if (places <= 0) return Decimal(checked_mul(coefficient_, pow10(-places)), scale_);
    if (scale_ + places > kMaxScale) throw std::overflow_error("decimal value out of range");
    return Decimal(coefficient_, scale_ + places);
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

// Aligning first makes 1.5 and 1.50 compare equal, and == is built on this ordering.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    __int128 ca = a.coefficient_, cb = b.coefficient_;
    int sa = a.scale_, sb = b.scale_;
    align(ca, sa, cb, sb);
    return ca < cb ? std::strong_ordering::less
                   : (ca > cb ? std::strong_ordering::greater : std::strong_ordering::equal);
}

}  // namespace efactura
