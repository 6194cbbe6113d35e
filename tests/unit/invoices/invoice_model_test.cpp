/*
 * Tests the invoice domain model: line item arithmetic and validation, the rules Invoice::create
 * checks and their order, totals and currency conversion, the amount range limit, overdue status,
 * tags and LocalDateTime parsing. new_invoice builds a NewInvoice that passes every rule, and each
 * case changes only the fields it needs before calling create. message_of turns a thrown
 * InvalidValueError into its text and a normal return into an empty string, so one table column
 * can hold both accepted and refused inputs.
 */
#include <gtest/gtest.h>

#include "application/errors/errors.h"
#include "domain/models/invoices/invoice.h"

using namespace quorvel;

namespace {

// Dereferences the result unchecked, so only valid dates may be passed.
LocalDateTime day(int y, int m, int d) { return *LocalDateTime::from_date(y, m, d); }

// Issue and due dates are 30 days apart, and RON on both sides with rate 1.0, so no rule fails
// until a case changes a field.
Invoice::NewInvoice new_invoice(std::vector<InvoiceLineItem> items,
                                const std::string& client_currency = "RON",
                                const std::string& invoice_currency = "RON", double rate = 1.0) {
    Invoice::NewInvoice f;
    f.invoice_number = "INV-0001";
    f.client_id = 1;
    f.invoice_series_id = 1;
    f.client_name = "Client";
    f.issue_date = day(2025, 1, 15);
    f.due_date = day(2025, 2, 14);
    f.client_currency = client_currency;
    f.invoice_currency = invoice_currency;
    f.exchange_rate = rate;
    f.items = std::move(items);
    return f;
}

// Exceptions of other types are not caught and propagate to the test.
std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const InvalidValueError& e) {
        return e.what();
    }
    return "";
}

TEST(InvoiceLineItem, AmountsRoundPerStep) {
    // Each amount is rounded to cents, and in every row the total is the subtotal plus VAT. 2.675
    // and 1.005 round up to 2.68 and 1.01, 0.5 × 0.01 = 0.005 becomes 0.01, and 3 × 33.333 =
    // 99.999 becomes 100 with VAT 19.
    const struct {
        double quantity, price, vat;
        const char *subtotal, *vat_amount, *total;
    } cases[] = {
        {1, 2.675, 0, "2.68", "0", "2.68"},
        {0.5, 0.01, 0, "0.01", "0", "0.01"},
        {3, 33.333, 0.19, "100", "19", "119"},
        {10, 85.0, 0.19, "850", "161.5", "1011.5"},
        {-10, 85.0, 0.19, "-850", "-161.5", "-1011.5"},
        {1, 0.05, 0.19, "0.05", "0.01", "0.06"},  // VAT 0.0095 rounds up
        {1, 1.005, 0.21, "1.01", "0.21", "1.22"},
        {1000000, 1234.5678, 0.19, "1234567800", "234567882", "1469135682"},
    };
    for (const auto& c : cases) {
        InvoiceLineItem item("work", c.quantity, c.price, "hours", c.vat);
        EXPECT_EQ(item.subtotal(), Decimal::parse(c.subtotal)) << c.quantity << " x " << c.price;
        EXPECT_EQ(item.vat_amount(), Decimal::parse(c.vat_amount)) << c.quantity << " x " << c.price;
        EXPECT_EQ(item.total(), Decimal::parse(c.total)) << c.quantity << " x " << c.price;
    }
}

TEST(InvoiceLineItem, RulesAreCheckedInOrder) {
    // Each row also breaks the rules after the one expected, so the message shows the order:
    // quantity, then price, then VAT range. The VAT rate is a fraction, so 19 is refused and 1 is
    // accepted; a zero price and a negative quantity pass at line level.
    const struct {
        double quantity, price, vat;
        const char* message;
    } cases[] = {
        {0, -1, 19, "Quantity cannot be zero"},
        {1, -1, 19, "Unit price cannot be negative"},
        {1, 1, 19, "VAT rate must be between 0 and 1"},
        {1, 1, -0.01, "VAT rate must be between 0 and 1"},
        {1, 1, 1, ""},
        {1, 0, 0, ""},
        {-1, 1, 0, ""},  // sign rules belong to the invoice
    };
    for (const auto& c : cases)
        EXPECT_EQ(message_of([&] { InvoiceLineItem("x", c.quantity, c.price, "hours", c.vat); }), c.message)
            << c.quantity << " " << c.price << " " << c.vat;
}

TEST(Invoice, CreateChecksItsRulesInOrder) {
    const InvoiceLineItem plus("a", 1, 10), minus("a", -1, 10);
    // Each case breaks its own rule and a later one as well (an empty list, a zero rate or an
    // early due date), which fixes the order: number, lines, quantity signs by type, rate, due
    // date. Proforma lines need positive quantities like an ordinary invoice, and a due date on
    // the issue day, or none at all, is accepted.
    const struct {
        const char* name;
        std::function<void(Invoice::NewInvoice&)> change;
        const char* message;
    } cases[] = {
        {"no number",
         [](auto& f) {
             f.invoice_number = "";
             f.items.clear();
         },
         "Invoice number is required"},
        {"no lines",
         [](auto& f) {
             f.items.clear();
             f.exchange_rate = 0;
         },
         "Invoice must have at least one line item"},
        {"storno with plus",
         [&](auto& f) {
             f.invoice_type = InvoiceType::STORNO;
             f.items = {minus, plus};
             f.exchange_rate = 0;
         },
         "Storno invoice line items must have negative quantities"},
        {"invoice with minus",
         [&](auto& f) {
             f.items = {plus, minus};
             f.exchange_rate = 0;
         },
         "Invoice line items must have positive quantities"},
        {"proforma with minus",
         [&](auto& f) {
             f.invoice_type = InvoiceType::PROFORMA;
             f.items = {minus};
         },
         "Invoice line items must have positive quantities"},
        {"zero rate",
         [](auto& f) {
             f.exchange_rate = 0;
             f.due_date = day(2020, 1, 1);
         },
         "Exchange rate must be positive"},
        {"negative rate", [](auto& f) { f.exchange_rate = -4.97; }, "Exchange rate must be positive"},
        {"due before issue", [](auto& f) { f.due_date = day(2025, 1, 14); },
         "Due date must be after issue date"},
        {"due on issue day", [](auto& f) { f.due_date = f.issue_date; }, ""},
        {"no due date", [](auto& f) { f.due_date.reset(); }, ""},
        {"storno with minus",
         [&](auto& f) {
             f.invoice_type = InvoiceType::STORNO;
             f.items = {minus};
         },
         ""},
    };
    for (const auto& c : cases) {
        // Each case starts again from a valid invoice with one positive line.
        auto f = new_invoice({plus});
        c.change(f);
        EXPECT_EQ(message_of([&] { Invoice::create(f); }), c.message) << c.name;
    }
}

TEST(Invoice, NewInvoiceStartsCreatedLocalOutgoing) {
    const Invoice inv = Invoice::create(new_invoice({InvoiceLineItem("a", 1, 10)}));
    EXPECT_EQ(inv.id, 0);
    EXPECT_EQ(inv.tags, InvoiceTagSet{InvoiceTags::CREATED});
    EXPECT_EQ(inv.source, InvoiceSource::LOCAL_CREATED);
    EXPECT_EQ(inv.direction, InvoiceDirection::OUTGOING);
    EXPECT_TRUE(inv.is_outgoing());
    EXPECT_FALSE(inv.efactura_message_id || inv.xml_hash);
}

TEST(Invoice, TotalsAddRoundedLinesAndConvertEachFigure) {
    // The worked example: EUR prices, RON invoice.
    const Invoice worked =
        Invoice::create(new_invoice({InvoiceLineItem("dev", 10, 85.00, "hours", 0.19)}, "EUR", "RON", 4.97));
    // 10 × 85 = 850 with VAT 161.5 and total 1011.5 in EUR; each figure is converted at 4.97 and
    // rounded on its own: 4224.5, 802.655 to 802.66, and 5027.155 to 5027.16.
    EXPECT_EQ(worked.subtotal().to_double(), 850.0);
    EXPECT_EQ(worked.total_vat().to_double(), 161.5);
    EXPECT_EQ(worked.total_amount().to_double(), 1011.5);
    EXPECT_EQ(worked.subtotal_converted().to_double(), 4224.5);
    EXPECT_EQ(worked.total_vat_converted().to_double(), 802.66);
    EXPECT_EQ(worked.total_amount_converted().to_double(), 5027.16);

    // Converted separately, so the parts need not add up to the total.
    const Invoice small =
        Invoice::create(new_invoice({InvoiceLineItem("x", 1, 0.05, "hours", 0.19)}, "EUR", "RON", 1.5));
    // 0.05 × 1.5 = 0.075 becomes 0.08, VAT 0.01 × 1.5 = 0.015 becomes 0.02, and the total 0.06 ×
    // 1.5 = 0.09, while the converted parts would sum to 0.10.
    EXPECT_EQ(small.subtotal_converted().to_double(), 0.08);
    EXPECT_EQ(small.total_vat_converted().to_double(), 0.02);
    EXPECT_EQ(small.total_amount_converted().to_double(), 0.09);

    // Same currency: the rate is never used.
    const Invoice same =
        Invoice::create(new_invoice({InvoiceLineItem("x", 10, 85.0, "hours", 0.19)}, "EUR", "EUR", 4.97));
    EXPECT_EQ(same.total_amount_converted().to_double(), 1011.5);
    // Currency codes compare exactly.
    const Invoice cased = Invoice::create(new_invoice({InvoiceLineItem("x", 1, 10)}, "eur", "EUR", 2));
    // "eur" and "EUR" count as different currencies, so 10 is converted at rate 2 to 20.
    EXPECT_EQ(cased.total_amount_converted().to_double(), 20.0);

    // VAT is rounded per line: four lines of 0.0057 VAT give 0.04, where the invoice's 0.0228 would give
    // 0.02.
    const InvoiceLineItem cheap("a", 1, 0.03, "h", 0.19);
    const Invoice per_line = Invoice::create(new_invoice({cheap, cheap, cheap, cheap}));
    EXPECT_EQ(per_line.total_vat().to_double(), 0.04);
    // 0.12 of subtotal plus the per-line VAT of 0.04.
    EXPECT_EQ(per_line.total_amount().to_double(), 0.16);

    // 33.333 × 3 three times: each line 100.00, the invoice 300.00 rather than 299.997 rounded.
    const Invoice thirds = Invoice::create(new_invoice(
        {InvoiceLineItem("a", 3, 33.333), InvoiceLineItem("b", 3, 33.333), InvoiceLineItem("c", 3, 33.333)}));
    EXPECT_EQ(thirds.subtotal().to_double(), 300.0);
}

// Amounts are kept as doubles with cents: past 10^13 they lose cents, far past it they stop
// being finite. Too large an amount is the caller's mistake, refused before it is computed.
TEST(Invoice, AmountsOutOfRangeAreRefusedBeforeTheyAreComputed) {
    const std::string line_msg = "Quantity times unit price must be below 10000000000000";
    const std::string total_msg = "Invoice total must be below 10000000000000";
    const std::string rate_msg = "Invoice total times exchange rate must be below 10000000000000";
    const InvoiceLineItem largest("a", 1, 9999999999999.99);
    // The limit is exclusive, so 1e13 itself is refused. A line's product, the invoice total with
    // VAT, and that total times the rate are each checked: 9e12 with 50% VAT totals 1.35e13, and
    // 1e6 × 1e7 reaches the limit. 1e-200 × 1e200 = 1 and 0.01 × 1e14 = 1e12 pass, and the rate is
    // checked only when the currencies differ.
    const struct {
        const char* name;
        std::vector<InvoiceLineItem> items;
        const char* client_currency;
        double rate;
        std::string message;  // empty: accepted
    } cases[] = {
        {"largest line", {largest}, "RON", 1, ""},
        {"line at the limit", {InvoiceLineItem("a", 1, 1e13)}, "RON", 1, line_msg},
        {"product beyond a double", {InvoiceLineItem("a", 1e200, 1e200)}, "RON", 1, line_msg},
        {"tiny times huge", {InvoiceLineItem("a", 1e-200, 1e200)}, "RON", 1, ""},
        {"two largest lines", {largest, largest}, "RON", 1, total_msg},
        {"VAT past the limit", {InvoiceLineItem("a", 1, 9e12, "h", 0.5)}, "RON", 1, total_msg},
        {"rate beyond a double", {InvoiceLineItem("a", 1, 100)}, "EUR", 1e308, rate_msg},
        {"rate past the limit", {InvoiceLineItem("a", 1, 1e6)}, "EUR", 1e7, rate_msg},
        {"rate ignored in one currency", {InvoiceLineItem("a", 1, 100)}, "RON", 1e308, ""},
        {"large rate, small total", {InvoiceLineItem("a", 1, 0.01)}, "EUR", 1e14, ""},
    };
    for (const auto& c : cases) {
        // The invoice currency is always RON, so only the client currency decides whether the rate
        // applies.
        EXPECT_EQ(message_of([&] { Invoice::create(new_invoice(c.items, c.client_currency, "RON", c.rate)); }),
                  c.message)
            << c.name;
    }
    // The largest accepted amount still keeps its cents.
    EXPECT_EQ(Invoice::create(new_invoice({largest})).total_amount().to_string(), "9999999999999.99");
    // Storno lines count by size too.
    EXPECT_EQ(message_of([] { InvoiceLineItem("a", -1e200, 1e200).check_amount_in_range(); }), line_msg);
}

TEST(Invoice, OverdueNeedsAPastDueDateAndNoPayment) {
    auto inv = Invoice::create(new_invoice({InvoiceLineItem("a", 1, 10)}));
    // Dates set relative to now keep the outcome the same on whatever day the test runs.
    const LocalDateTime now = LocalDateTime::now();
    inv.issue_date = now.plus_days(-30);
    inv.due_date = now.plus_days(-1);
    EXPECT_TRUE(inv.is_overdue());
    // A PAID tag cancels the overdue status even with a past due date.
    inv.add_tag(InvoiceTags::PAID);
    EXPECT_FALSE(inv.is_overdue());
    inv.remove_tag(InvoiceTags::PAID);
    inv.due_date = now.plus_days(1);
    EXPECT_FALSE(inv.is_overdue());
    // An invoice without a due date is never overdue.
    inv.due_date.reset();
    EXPECT_FALSE(inv.is_overdue());
}

TEST(InvoiceTags, SetHoldsEachNameOnceAndLookupIsCaseSensitive) {
    // Two lookups of the same name collapse into one set entry, while a capitalised name is not
    // found at all.
    InvoiceTagSet set{InvoiceTags::get_by_name("paid"), InvoiceTags::get_by_name("paid")};
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(message_of([] { InvoiceTags::get_by_name("Paid"); }), "Tag 'Paid' not found");

    auto inv = Invoice::create(new_invoice({InvoiceLineItem("a", 1, 10)}));
    inv.add_tag(InvoiceTags::SENT);
    inv.add_tag(InvoiceTags::SENT);
    inv.remove_tag(InvoiceTags::RECEIVED);  // absent: no change, no failure
    // CREATED from creation plus a single SENT.
    EXPECT_EQ(inv.tags.size(), 2u);
    EXPECT_TRUE(inv.has_tag(InvoiceTags::SENT));
    EXPECT_TRUE(inv.has_tag(InvoiceTag{"created", "", "", ""}));  // by name alone
}

TEST(LocalDateTime, ParsesDaysAndAddsCalendarDays) {
    // 30 days from 15 January crosses into February, and the day after 28 February 2024 is the
    // leap day; to_db writes microseconds.
    EXPECT_EQ(LocalDateTime::parse_date("2025-01-15")->plus_days(30).to_iso(), "2025-02-14T00:00:00");
    EXPECT_EQ(LocalDateTime::parse_date("2024-02-28")->plus_days(1).to_db(), "2024-02-29 00:00:00.000000");
    EXPECT_EQ(LocalDateTime::parse("2025-03-01 10:20:30.500000")->to_iso(), "2025-03-01T10:20:30.500000");
    // Impossible days and months, other formats, unpadded parts, a trailing T and the empty string
    // all give no value.
    for (const char* bad : {"2025-02-30", "2025-13-01", "15.01.2025", "2025-1-5", "2025-01-15T", ""})
        EXPECT_FALSE(LocalDateTime::parse_date(bad)) << bad;
}

}  // namespace
