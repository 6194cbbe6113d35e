#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace efactura {

// An exact decimal number: an integer coefficient and a count of decimal places.
// Amounts, quantities and percentages of the model are kept in it; binary floating point never
// touches them.
class Decimal {
public:
    Decimal() = default;
    Decimal(long long value);  // NOLINT: whole numbers convert implicitly
    Decimal(int value) : Decimal(static_cast<long long>(value)) {}  // NOLINT

    // Reads "12", "-3.50", "+0.125", ".5" or "1e3"; throws std::invalid_argument otherwise.
    static Decimal parse(std::string_view text);
    // Goes through the shortest decimal text that reads back as the same double, so 0.1 is
    // exactly 0.1; throws std::invalid_argument for NaN and infinities.
    static Decimal from_double(double value);

    // Rounds to `places` decimals, ties to the even neighbour (0.125 -> 0.12, 0.135 -> 0.14).
    Decimal round_half_even(int places) const;
    // Fixed notation with exactly `places` decimals, rounded ties to even: "1500.00", "-0.1250".
    std::string to_fixed(int places) const;
    // Shortest exact text without trailing zeros: "19", "5.5", "-0.125".
    std::string to_string() const;

    bool is_zero() const { return coefficient_ == 0; }
    bool is_negative() const { return coefficient_ < 0; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    // Exact division by 10^places: only moves the decimal point.
    Decimal divided_by_power_of_ten(int places) const;

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    Decimal(__int128 coefficient, int scale) : coefficient_(coefficient), scale_(scale) {}

    __int128 coefficient_ = 0;
    int scale_ = 0;  // value = coefficient / 10^scale, scale >= 0
};

}  // namespace efactura
