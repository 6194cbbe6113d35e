/*
 * Checks InvoiceSeries validation and creation. The table cases break one rule at a time while
 * leaving later rules broken, so the expected message shows which rule is checked first. Other
 * cases confirm the trimming done by create and the first invoice number it produces.
 */
#include <gtest/gtest.h>

#include "application/errors/errors.h"
#include "domain/models/invoice_series/invoice_series.h"

using namespace quorvel;

namespace {

// Returns the InvalidValueError message, or an empty string when nothing is thrown, so "no error"
// can sit in the same table.
std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const InvalidValueError& e) {
        return e.what();
    }
    return "";
}

TEST(InvoiceSeries, RulesAreCheckedInOrder) {
    const std::string long_prefix(21, 'P');
    const struct {
        const char* name;
        std::string series_name, prefix, separator;
        int min_length;
        int64_t counter;
        const char* message;
    } cases[] = {
        {"blank name", " \t", long_prefix, "------", 0, 0, "Series name is required"},
        {"long prefix", "n", long_prefix, "------", 0, 0, "Prefix must be 20 characters or less"},
        {"long separator", "n", "P", "------", 0, 0, "Separator must be 5 characters or less"},
        {"short length", "n", "P", "-", 0, 0, "Counter minimum length must be between 1 and 10"},
        {"long length", "n", "P", "-", 11, 0, "Counter minimum length must be between 1 and 10"},
        {"zero counter", "n", "P", "-", 4, 0, "Counter must be at least 1"},
        {"fine", "n", "P", "-----", 10, 1, ""},
    };
    // Order is name, prefix up to 20, separator up to 5, minimum length 1 to 10, then counter at
    // least 1; the "fine" case sits on every boundary.
    for (const auto& c : cases) {
        InvoiceSeries s;
        s.name = c.series_name;
        s.prefix = c.prefix;
        s.separator = c.separator;
        s.counter_min_length = c.min_length;
        s.counter = c.counter;
        EXPECT_EQ(failure([&] { s.validate(); }), c.message) << c.name;
    }
}

TEST(InvoiceSeries, CreateTrimsAllButTheSeparatorAndStartsAtOne) {
    auto s = InvoiceSeries::create("  Main ", " FC ", " / ", 3, " yearly ", true);
    EXPECT_EQ(s.name, "Main");
    EXPECT_EQ(s.prefix, "FC");
    EXPECT_EQ(s.separator, " / ");
    EXPECT_EQ(s.description, "yearly");
    EXPECT_EQ(s.counter, 1);
    EXPECT_TRUE(s.is_active);
    EXPECT_FALSE(s.can_be_deleted());
    // The prefix and the untrimmed separator are followed by counter 1, padded to the minimum
    // length of 3.
    EXPECT_EQ(s.get_next_invoice_number(), "FC / 001");
    EXPECT_EQ(failure([] { InvoiceSeries::create("   "); }), "Series name is required");
}

}  // namespace
