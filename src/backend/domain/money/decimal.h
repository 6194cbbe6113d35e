#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <compare>
#include <string>
#include <string_view>

namespace quorvel {

// An exact decimal number: coefficient × 10^exponent. Products and sums are rounded to
// 28 significant digits (ties to even), like a standard decimal context; amounts are then
// rounded to a fixed number of places by the named rounding functions. Floats enter only
// through their shortest round-trip text, so 2.675 is exactly 2.675 here.
class Decimal {
public:
    using Coefficient = boost::multiprecision::cpp_int;
    static constexpr int kPrecision = 28;

    Decimal() = default;
    Decimal(Coefficient coefficient, int exponent)
        : coefficient_(std::move(coefficient)), exponent_(exponent) {}

    static Decimal from_int(long long value) { return Decimal(Coefficient(value), 0); }
    // The shortest decimal text that reads back as `value`; fails for NaN and infinities.
    static Decimal from_double(double value);
    // Plain or scientific decimal text ("12", "-0.5", "1e-7"); fails on anything else.
    static Decimal parse(std::string_view text);

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return Decimal(-coefficient_, exponent_); }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }

    // Exact comparison by value (2.50 equals 2.5).
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

    // Rounded to `places` decimals; exact ties go away from zero (2.675 -> 2.68, -2.675 -> -2.68).
    Decimal round_half_away_from_zero(int places) const;
    // Rounded to `places` decimals; exact ties go to the even neighbour (2.675 -> 2.68, 2.665 -> 2.66).
    Decimal round_half_even(int places) const;

    // The nearest double.
    double to_double() const;
    // Plain notation keeping the exponent's places ("850.00", "-0.01", "1200").
    std::string to_string() const;

    int sign() const { return coefficient_.sign(); }
    bool is_zero() const { return coefficient_.is_zero(); }
    const Coefficient& coefficient() const { return coefficient_; }
    int exponent() const { return exponent_; }

private:
    enum class Rounding { HalfEven, HalfAwayFromZero };
    // Keeps at most `digits` significant digits.
    Decimal rounded_to_precision(int digits) const;
    Decimal quantized(int places, Rounding mode) const;

    Coefficient coefficient_ = 0;
    int exponent_ = 0;
};

// Money amounts have two places; ties go away from zero.
inline Decimal round_money(const Decimal& value) { return value.round_half_away_from_zero(2); }

}  // namespace quorvel
