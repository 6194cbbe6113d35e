/*
 * Builds invoice lines and derives the invoice totals from them. add_invoice_line numbers each
 * line, prices it and stamps it with the current document currency, so document_currency_code must
 * be set before lines are added. calculate_totals recomputes VAT line by line, groups it by
 * category code and percent, and replaces both tax_total and legal_monetary_total. It should
 * therefore run after the last line is added.
 */
#include "efactura/model.h"

namespace efactura {

UBLInvoiceLine& UBLInvoice::add_invoice_line(const std::string& description, const Decimal& quantity,
                                             const Decimal& unit_price, UnitCode unit_code,
                                             const Decimal& tax_percent, TaxCategoryCode tax_category) {
    UBLInvoiceLine line;
    // The id is the 1-based position at the time of adding, so the third line added gets "3".
    line.id = std::to_string(invoice_lines.size() + 1);
    line.invoiced_quantity = {quantity, unit_code};
    // The extension is rounded to two places, e.g. 3 × 1.335 = 4.005, which round_half_even(2)
    // turns into 4.00.
    line.line_extension_amount = {(quantity * unit_price).round_half_even(2), document_currency_code};
    line.item.name = description;
    // The scheme is default-constructed, so the generator writes it as an empty cac:TaxScheme.
    line.item.classified_tax_category = {tax_category, tax_percent, UBLTaxScheme{}};
    line.price.price_amount = {unit_price, document_currency_code};
    invoice_lines.push_back(std::move(line));
    // The reference points into the vector; a later add may reallocate it and leave the reference
    // dangling.
    return invoice_lines.back();
}

void UBLInvoice::calculate_totals() {
    const std::string& currency = document_currency_code;
    Decimal line_total;
    Decimal tax_sum;
    std::vector<UBLTaxSubtotal> groups;
    for (const auto& line : invoice_lines) {
        const Decimal& extension = line.line_extension_amount.value;
        const auto& category = line.item.classified_tax_category;
        // Tax is rounded per line: an extension of 4.00 at 19 percent gives 76.00, divided by 100
        // gives 0.76. Totals are therefore sums of already rounded line taxes.
        Decimal tax = (extension * category.percent).divided_by_power_of_ten(2).round_half_even(2);
        line_total += extension;
        tax_sum += tax;

        UBLTaxSubtotal* group = nullptr;
        // Linear search keyed by code and percent. Groups keep the order in which each pair first
        // appears.
        for (auto& g : groups) {
            if (g.tax_category_code == category.id && g.tax_category_percent == category.percent) {
                group = &g;
                break;
            }
        }
        if (group == nullptr) {
            groups.push_back({{Decimal(0), currency}, {Decimal(0), currency}, category.id, category.percent, "VAT"});
            // The pointer into groups is used only before the next push_back, so reallocation
            // cannot leave it dangling.
            group = &groups.back();
        }
        group->taxable_amount.value += extension;
        group->tax_amount.value += tax;
    }

    tax_total = UBLTaxTotal{{tax_sum, currency}, std::move(groups)};
    Decimal inclusive = line_total + tax_sum;
    // Tax-exclusive equals the line total and payable equals the tax-inclusive sum; prepaid and
    // rounding are always zero here.
    legal_monetary_total = UBLLegalMonetaryTotal{
        {line_total, currency}, {line_total, currency}, {inclusive, currency},
        {Decimal(0), currency}, {Decimal(0), currency}, {inclusive, currency},
    };
}

}  // namespace efactura
