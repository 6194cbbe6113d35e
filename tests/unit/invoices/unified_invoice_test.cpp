/*
 * Tests the e-Factura overdue rule on UnifiedInvoice, the weekend-skipping business day count
 * behind it, and recognition of a Romanian counterpart country. Each exclusion case changes one
 * field of an otherwise overdue invoice and expects it never to become overdue.
 */
#include <gtest/gtest.h>

#include "domain/models/invoices/unified_invoice.h"

using quorvel::LocalDateTime;
using quorvel::UnifiedInvoice;

namespace {

LocalDateTime day(int y, int m, int d) { return *LocalDateTime::from_date(y, m, d); }

// Issued on Monday 2026-12-07 at 14:00 to a Romanian client, not yet through e-Factura.
UnifiedInvoice monday_invoice() {
    UnifiedInvoice u;
    u.record_type = "invoice";
    u.invoice_id = 1;
    u.counterpart_country = "Romania";
    u.creation_date = LocalDateTime::parse("2026-12-07T14:00:00").value();
    return u;
}

TEST(UnifiedInvoice, OverdueAfterFiveWorkingDaysWithoutAMessage) {
    const UnifiedInvoice u = monday_invoice();
    EXPECT_FALSE(u.is_efactura_overdue(day(2026, 12, 11)));  // Friday: Monday to Thursday counted
    EXPECT_TRUE(u.is_efactura_overdue(day(2026, 12, 12)));   // Saturday: the whole week counted
    EXPECT_TRUE(u.is_efactura_overdue(day(2026, 12, 13)));
    // With a limit of 6, the five days counted by Saturday are not enough.
    EXPECT_FALSE(u.is_efactura_overdue(day(2026, 12, 12), 6));
    EXPECT_FALSE(u.is_efactura_overdue(day(2026, 12, 1)));  // before it was issued

    struct Case {
        const char* what;
        void (*change)(UnifiedInvoice&);
    };
    // Each change is applied alone to the Monday invoice and checked on a date far past any limit.
    const Case never[] = {
        {"foreign client", [](UnifiedInvoice& x) { x.counterpart_country = "DE"; }},
        {"no country", [](UnifiedInvoice& x) { x.counterpart_country.reset(); }},
        {"has a message", [](UnifiedInvoice& x) { x.record_type = "matched"; x.efactura_message_id = "3001"; }},
        {"incoming", [](UnifiedInvoice& x) { x.direction = quorvel::InvoiceDirection::INCOMING; }},
        {"external", [](UnifiedInvoice& x) { x.record_type = "external"; x.invoice_id.reset(); }},
    };
    for (const auto& c : never) {
        UnifiedInvoice x = monday_invoice();
        c.change(x);
        EXPECT_FALSE(x.is_efactura_overdue(day(2027, 1, 29))) << c.what;
    }
}

TEST(UnifiedInvoice, WorkingDaysSkipWeekendsAcrossWeeksAndYears) {
    // The start day is counted and the end day is not: Saturday to Monday counts nothing, and
    // Friday to Tuesday counts Friday and Monday.
    EXPECT_EQ(quorvel::count_business_days(day(2026, 12, 7), day(2026, 12, 7)), 0);
    EXPECT_EQ(quorvel::count_business_days(day(2026, 12, 5), day(2026, 12, 7)), 0);   // Saturday to Monday
    EXPECT_EQ(quorvel::count_business_days(day(2026, 12, 4), day(2026, 12, 8)), 2);   // Friday, Monday
    EXPECT_EQ(quorvel::count_business_days(day(2026, 12, 7), day(2026, 12, 21)), 10);
    // Counting across a year end still skips the weekend of 2 and 3 January, and 4 January itself
    // is excluded.
    EXPECT_EQ(quorvel::count_business_days(day(2026, 12, 30), day(2027, 1, 4)), 3);  // Wed, Thu, Fri
}

TEST(UnifiedInvoice, RomanianCountryInItsUsualSpellings) {
    // Accepted forms ignore case and surrounding spaces and allow diacritics and a longer official
    // name; "Roma" shows a prefix alone is not enough.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"RO", true}, {" ro ", true}, {"Romania", true}, {"ROMÂNIA", true}, {"România", true},
        {"Republic of Romania", true}, {"DE", false}, {"", false}, {std::nullopt, false}, {"Roma", false},
    };
    for (const auto& [country, expected] : cases) {
        UnifiedInvoice u;
        u.counterpart_country = country;
        EXPECT_EQ(u.is_romanian_counterpart(), expected) << country.value_or("(none)");
    }
}

}  // namespace
