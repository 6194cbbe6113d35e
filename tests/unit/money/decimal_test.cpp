/*
 * Checks Decimal, the money type: how doubles enter it, sums carried to 28 significant digits, two
 * named rounding rules, strict parsing, and conversion back to double. Products of doubles are
 * tested after rounding to cents.
 */
#include "domain/money/decimal.h"

#include <gtest/gtest.h>

using quorvel::Decimal;
using quorvel::round_money;

namespace {

// One product and its expected rounded text.
struct ProductCase {
    double a;
    double b;
    const char* rounded;  // a × b, two places, ties away from zero
};

// Products of floats as they enter: through their shortest text, 28 digits, then cents.
TEST(Decimal, ProductsRoundToCentsLikeTheDecimalContext) {
    // Doubles enter through their shortest text, so 2.675 is exactly 2.675 and rounds to 2.68,
    // even though its binary value lies just below that.
    const ProductCase cases[] = {
        {1, 2.675, "2.68"},  // binary neighbour is 2.67499...
        {1, 1.005, "1.01"},
        {1, 0.125, "0.13"},
        {1, -2.675, "-2.68"},  // away from zero, not up
        {-1, 0.125, "-0.13"},
        {3, 33.333, "100.00"},
        {0.5, 0.01, "0.01"},  // exact tie 0.005
        {2.5, 0.005, "0.01"},
        {0.001, 5, "0.01"},
        {0.1, 0.2, "0.02"},
        {1.15, 1, "1.15"},
        {-10, 85.0, "-850.00"},
        {1e6, 1234567.891, "1234567891000.00"},
        {123456789.123, 987.65, "121932097777.33"},
        {123456789012.345, 1.5, "185185183518.52"},
        {0.3333333333333333, 3.0000000000000004, "1.00"},
        {7, 1.0000000000000002, "7.00"},
        // The exact product is just below 0.005; at 28 digits it is the tie, which goes up.
        {0.5000000000000001, 0.009999999999999998, "0.01"},
    };
    for (const auto& c : cases) {
        // The product is computed in Decimal and only then rounded to two places.
        const Decimal got = round_money(Decimal::from_double(c.a) * Decimal::from_double(c.b));
        EXPECT_EQ(got.to_string(), c.rounded) << c.a << " x " << c.b;
    }
}

TEST(Decimal, FloatsEnterAsTheirShortestText) {
    const std::pair<double, const char*> cases[] = {
        {2.675, "2.675"}, {0.1 + 0.2, "0.30000000000000004"}, {1e20, "100000000000000000000"},
        {-0.5, "-0.5"},   {1.7976931348623157e308, nullptr},  {5e-324, nullptr},
    };
    // Cases with a null text only check the round trip; every value must convert back to the same
    // double.
    for (const auto& [value, text] : cases) {
        const Decimal d = Decimal::from_double(value);
        if (text) {
            EXPECT_EQ(d.to_string(), text);
        }
        EXPECT_EQ(d.to_double(), value) << "does not read back";
    }
    // NaN and infinity have no decimal form and throw invalid_argument.
    EXPECT_THROW(Decimal::from_double(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(Decimal::from_double(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(Decimal, SumsKeepTwentyEightDigits) {
    const struct {
        const char* a;
        const char* b;
        const char* sum;
    } cases[] = {
        {"0.1", "0.2", "0.3"},
        {"33.33", "-33.33", "0.00"},
        {"12345678901234567890123.45", "0.005", "12345678901234567890123.455"},
        {"123456789012345678901234567.8", "0.05", "123456789012345678901234567.8"},  // 29 digits: tie to even
        {"123456789012345678901234567.7", "0.05", "123456789012345678901234567.8"},
        {"0.004999999999999999999999999", "0.0000000000000000000000000009", "0.0049999999999999999999999999"},
        {"1e300", "1", "1.000000000000000000000000000E+300"},
    };
    for (const auto& c : cases) {
        const Decimal sum = Decimal::parse(c.a) + Decimal::parse(c.b);
        EXPECT_EQ(sum, Decimal::parse(c.sum)) << c.a << " + " << c.b << " = " << sum.to_string();
    }
}

TEST(Decimal, RoundingRulesAreNamedAndDiffer) {
    const struct {
        const char* value;
        const char* away;
        const char* even;
    } cases[] = {
        {"2.675", "2.68", "2.68"}, {"2.665", "2.67", "2.66"},      {"-2.665", "-2.67", "-2.66"},
        {"0.005", "0.01", "0.00"}, {"-0.005", "-0.01", "0.00"},    {"1.004999", "1.00", "1.00"},
        {"7", "7.00", "7.00"},     {"99.995", "100.00", "100.00"},
    };
    // Only exact ties differ: 2.665 gives 2.67 away from zero but 2.66 to even, and -0.005 to even
    // gives 0.00.
    for (const auto& c : cases) {
        const Decimal v = Decimal::parse(c.value);
        EXPECT_EQ(v.round_half_away_from_zero(2).to_string(), c.away) << c.value;
        EXPECT_EQ(v.round_half_even(2).to_string(), c.even) << c.value;
    }
}

TEST(Decimal, ParseRefusesWhatIsNotANumber) {
    // Empty text, lone signs or points, stray letters, a bare exponent, nan, inf and a leading
    // space are all refused.
    for (const char* bad : {"", "-", ".", "1.2.3", "12a", "1e", "e5", "nan", "inf", " 1"})
        EXPECT_THROW(Decimal::parse(bad), std::invalid_argument) << bad;
    EXPECT_EQ(Decimal::parse("1.5e3"), Decimal::from_int(1500));
    // Trailing zeros do not affect equality, and a parsed negative sorts below the default value.
    EXPECT_EQ(Decimal::parse("2.50"), Decimal::parse("2.5"));
    EXPECT_LT(Decimal::parse("-0.01"), Decimal());
}

TEST(Decimal, ConvertsToTheNearestDouble) {
    // Each stored money text converts to the nearest double, so it compares equal to the same
    // literal.
    EXPECT_EQ(Decimal::parse("4224.50").to_double(), 4224.5);
    EXPECT_EQ(Decimal::parse("802.66").to_double(), 802.66);
    EXPECT_EQ(Decimal::parse("-0.01").to_double(), -0.01);
}

}  // namespace
