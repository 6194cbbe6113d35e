/*
 * Checks the exact decimal type used for invoice amounts. It parses text into an exact value,
 * prints it in its shortest form or at a fixed number of places, and rounds ties to even. Its sums
 * and products are exact, it converts doubles through their shortest text, and it throws instead
 * of wrapping on overflow.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "efactura/decimal.h"

using efactura::Decimal;

TEST(DecimalTest, ParsesAndPrintsExactly) {
    struct Case {
        const char* text;
        const char* shortest;
        const char* two_places;
    };
    // to_string drops trailing zeros and a leading "+"; to_fixed rounds. "-0.001" at two places
    // prints "0.00" with no minus sign, and "+0.125" gives "0.12" because the tie goes to the even
    // digit.
    const Case cases[] = {
        {"0", "0", "0.00"},           {"12", "12", "12.00"},          {"-3.50", "-3.5", "-3.50"},
        {"+0.125", "0.125", "0.12"},  {".5", "0.5", "0.50"},          {"1e3", "1000", "1000.00"},
        {"2.5E-2", "0.025", "0.02"},  {"1500.00", "1500", "1500.00"}, {"-0.001", "-0.001", "0.00"},
        {"123456789012345.678", "123456789012345.678", "123456789012345.68"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Decimal d = Decimal::parse(c.text);
        EXPECT_EQ(d.to_string(), c.shortest);
        EXPECT_EQ(d.to_fixed(2), c.two_places);
    }
}

TEST(DecimalTest, RejectsTextThatIsNotANumber) {
    // Text is accepted only as written: no blanks around it, no comma separator, no hex and no
    // "nan".
    for (const char* text : {"", "-", ".", "12,50", "1.2.3", "abc", "1e", "1 000", " 5", "5 ", "0x10", "nan"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Decimal::parse(text), std::invalid_argument);
    }
}

TEST(DecimalTest, RoundsTiesToEven) {
    struct Case {
        const char* value;
        int places;
        const char* expected;
    };
    // 0.125 becomes 0.12 and 0.135 becomes 0.14, since ties go to the even last digit. 0.1251 lies
    // above the tie, so it becomes 0.13. "7" at four places is padded to "7.0000".
    const Case cases[] = {
        {"0.125", 2, "0.12"},   {"0.135", 2, "0.14"},    {"100.005", 2, "100.00"}, {"100.015", 2, "100.02"},
        {"-0.125", 2, "-0.12"}, {"-0.135", 2, "-0.14"},  {"0.1251", 2, "0.13"},    {"2.5", 0, "2"},
        {"3.5", 0, "4"},        {"248.76500", 4, "248.7650"}, {"1.23455", 4, "1.2346"}, {"1.23445", 4, "1.2344"},
        {"7", 4, "7.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.places));
        EXPECT_EQ(Decimal::parse(c.value).to_fixed(c.places), c.expected);
        // The rounded value must also equal the parsed expected text as a number; equality ignores
        // trailing zeros, as 19.00 == 19 shows below.
        EXPECT_EQ(Decimal::parse(c.value).round_half_even(c.places), Decimal::parse(c.expected));
    }
}

TEST(DecimalTest, ArithmeticIsExact) {
    // 3 × 33.335 gives exactly 100.005, and 0.1 + 0.2 gives exactly 0.3, which binary doubles do
    // not.
    EXPECT_EQ(Decimal(3) * Decimal::parse("33.335"), Decimal::parse("100.005"));
    EXPECT_EQ(Decimal::parse("0.1") + Decimal::parse("0.2"), Decimal::parse("0.3"));
    EXPECT_EQ(Decimal::parse("1.10") - Decimal::parse("2.2"), Decimal::parse("-1.1"));
    EXPECT_EQ(Decimal::parse("100.00").divided_by_power_of_ten(2), Decimal::parse("1"));
    EXPECT_EQ(Decimal::parse("19.00"), Decimal(19));
    EXPECT_LT(Decimal::parse("-0.01"), Decimal(0));
    EXPECT_GT(Decimal::parse("9.5"), Decimal(9));
}

TEST(DecimalTest, FromDoubleUsesTheShortestText) {
    // The shortest text that reads back as the same double is used, so 0.1 gives "0.1", not its
    // longer binary expansion.
    EXPECT_EQ(Decimal::from_double(0.1).to_string(), "0.1");
    EXPECT_EQ(Decimal::from_double(33.335).to_string(), "33.335");
    EXPECT_EQ(Decimal::from_double(0.055).to_string(), "0.055");
    EXPECT_EQ(Decimal::from_double(2.0).to_string(), "2");
    EXPECT_EQ(Decimal::from_double(-4.9753).to_string(), "-4.9753");
    EXPECT_EQ(Decimal::from_double(1e20).to_string(), "100000000000000000000");
    EXPECT_THROW(Decimal::from_double(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(DecimalTest, OverflowIsAnErrorNotAWrongValue) {
    // Squaring 35 nines needs about 70 digits; the test expects overflow_error for it.
    Decimal big = Decimal::parse("99999999999999999999999999999999999");
    EXPECT_THROW(big * big, std::overflow_error);
}
