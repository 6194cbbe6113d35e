/*
 * Checks UBLInvoice's two building steps. add_invoice_line numbers each line, defaults its unit to
 * UNIT, its tax to 19% STANDARD_RATE under "VAT", and takes the currency from the document.
 * calculate_totals then groups tax by category and percent, rounds tax per line with ties to even,
 * and fills tax_total and legal_monetary_total. The tests call calculate_totals after adding every
 * line and read those optionals only afterwards.
 */
#include <gtest/gtest.h>

#include "efactura/model.h"

using namespace efactura;

namespace {
// Parses decimal text exactly, so values such as 33.335 keep all their digits.
Decimal d(const char* text) { return Decimal::parse(text); }
}  // namespace

TEST(UBLInvoiceTest, AddedLinesAreNumberedAndPricedInTheDocumentCurrency) {
    UBLInvoice invoice;
    invoice.document_currency_code = "EUR";
    // Uses the defaults for unit, percent and category; the checks on `first` below rely on that.
    invoice.add_invoice_line("A", Decimal(2), d("10.50"));
    auto& line = invoice.add_invoice_line("B", Decimal(3), d("33.335"), UnitCode::HOUR, Decimal(9));

    EXPECT_EQ(invoice.invoice_lines[0].id, "1");
    EXPECT_EQ(line.id, "2");
    EXPECT_EQ(line.item.name, "B");
    EXPECT_EQ(line.invoiced_quantity.unit_code, UnitCode::HOUR);
    // 3 × 33.335 = 100.005, and the tie rounds to 100.00 because the kept digit 0 is even.
    EXPECT_EQ(line.line_extension_amount.value, d("100.00"));  // 100.005, tie to even
    EXPECT_EQ(line.price.price_amount.value, d("33.335"));     // unrounded
    EXPECT_EQ(line.price.price_amount.currency_id, "EUR");
    EXPECT_EQ(line.line_extension_amount.currency_id, "EUR");
    EXPECT_EQ(line.item.classified_tax_category.percent, Decimal(9));
    EXPECT_EQ(line.item.classified_tax_category.id, TaxCategoryCode::STANDARD_RATE);
    EXPECT_EQ(line.item.classified_tax_category.tax_scheme.id, "VAT");

    const auto& first = invoice.invoice_lines[0];
    EXPECT_EQ(first.invoiced_quantity.unit_code, UnitCode::UNIT);
    EXPECT_EQ(first.item.classified_tax_category.percent, Decimal(19));
}

TEST(UBLInvoiceTest, TotalsGroupTaxByCategoryAndPercentInOrderOfFirstAppearance) {
    UBLInvoice invoice;
    // Categories first appear in the order zero-rated, standard, exempt; line c's 19.00 equals
    // line b's 19 and joins b's group.
    invoice.add_invoice_line("a", Decimal(1), d("100"), UnitCode::UNIT, Decimal(0), TaxCategoryCode::ZERO_RATED);
    invoice.add_invoice_line("b", Decimal(1), d("200"));
    invoice.add_invoice_line("c", Decimal(1), d("300"), UnitCode::UNIT, d("19.00"));
    invoice.add_invoice_line("d", Decimal(1), d("50"), UnitCode::UNIT, Decimal(0), TaxCategoryCode::EXEMPT);
    invoice.calculate_totals();

    ASSERT_TRUE(invoice.tax_total);
    const auto& groups = invoice.tax_total->tax_subtotal;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].tax_category_code, TaxCategoryCode::ZERO_RATED);
    EXPECT_EQ(groups[0].taxable_amount.value, d("100"));
    EXPECT_EQ(groups[0].tax_amount.value, Decimal(0));
    EXPECT_EQ(groups[1].tax_category_code, TaxCategoryCode::STANDARD_RATE);
    // 200 + 300 = 500 taxable, and 38 + 57 = 95 tax at 19%.
    EXPECT_EQ(groups[1].taxable_amount.value, d("500"));  // 19 and 19.00 are one group
    EXPECT_EQ(groups[1].tax_amount.value, d("95"));
    EXPECT_EQ(groups[2].tax_category_code, TaxCategoryCode::EXEMPT);
    EXPECT_EQ(invoice.tax_total->tax_amount.value, d("95"));
    EXPECT_EQ(groups[1].tax_scheme_id, "VAT");

    ASSERT_TRUE(invoice.legal_monetary_total);
    const auto& totals = *invoice.legal_monetary_total;
    // Lines total 100 + 200 + 300 + 50 = 650; adding the 95 tax gives 745 payable, with no prepaid
    // or rounding amount.
    EXPECT_EQ(totals.line_extension_amount.value, d("650"));
    EXPECT_EQ(totals.tax_exclusive_amount.value, d("650"));
    EXPECT_EQ(totals.tax_inclusive_amount.value, d("745"));
    EXPECT_EQ(totals.payable_amount.value, d("745"));
    EXPECT_EQ(totals.prepaid_amount.value, Decimal(0));
    EXPECT_EQ(totals.payable_rounding_amount.value, Decimal(0));
    EXPECT_EQ(totals.payable_amount.currency_id, "RON");
}

TEST(UBLInvoiceTest, TaxIsRoundedPerLineTiesToEven) {
    struct Case {
        const char* quantity;
        const char* price;
        const char* percent;
        const char* line_extension;
        const char* tax;
    };
    // 0.125 → 0.12 and 0.135 → 0.14 show ties to even, not half-up. -1500 × 19% gives -285.00, and
    // 0.01 × 19% = 0.0019 gives 0.00.
    const Case cases[] = {
        {"3", "33.335", "19", "100.00", "19.00"},
        {"1", "1.25", "10", "1.25", "0.12"},          // 0.125 -> 0.12
        {"1", "1.35", "10", "1.35", "0.14"},          // 0.135 -> 0.14
        {"1", "2.50", "5", "2.50", "0.12"},           // 0.125 -> 0.12
        {"1", "2.70", "5", "2.70", "0.14"},           // 0.135 -> 0.14
        {"-10", "150", "19", "-1500.00", "-285.00"},
        {"1", "0.01", "19", "0.01", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.price + " at " + c.percent);
        UBLInvoice invoice;
        invoice.add_invoice_line("x", d(c.quantity), d(c.price), UnitCode::UNIT, d(c.percent));
        invoice.calculate_totals();
        EXPECT_EQ(invoice.invoice_lines[0].line_extension_amount.value, d(c.line_extension));
        EXPECT_EQ(invoice.tax_total->tax_amount.value, d(c.tax));
    }
}

TEST(UBLInvoiceTest, GroupTaxIsTheSumOfRoundedLineTaxes) {
    // Three lines of 0.125 tax each: per line 0.12, so the group has 0.36, not round(0.375).
    UBLInvoice invoice;
    // Each line is 2.50 at 5%, which is 0.125 tax, rounded to 0.12 on its own line.
    for (int i = 0; i < 3; ++i) invoice.add_invoice_line("x", Decimal(1), d("2.50"), UnitCode::UNIT, Decimal(5));
    invoice.calculate_totals();
    EXPECT_EQ(invoice.tax_total->tax_subtotal.at(0).tax_amount.value, d("0.36"));
    // 3 × 2.50 = 7.50 net, plus 0.36 tax, gives 7.86.
    EXPECT_EQ(invoice.legal_monetary_total->tax_inclusive_amount.value, d("7.86"));
}

TEST(UBLInvoiceTest, TotalsOfAnInvoiceWithoutLinesAreZero) {
    UBLInvoice invoice;
    invoice.calculate_totals();
    // Both optionals are read without a check, which relies on calculate_totals filling them even
    // when there are no lines.
    EXPECT_TRUE(invoice.tax_total->tax_subtotal.empty());
    EXPECT_EQ(invoice.legal_monetary_total->payable_amount.value, Decimal(0));
}
