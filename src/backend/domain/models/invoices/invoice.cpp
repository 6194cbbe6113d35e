/*
 * Creates invoices from typed-in fields and computes their totals on demand from the lines. create
 * checks the number, the line signs against the invoice type, the rate and the dates, copies the
 * fields, tags the invoice created and checks amounts last. Each total sums per-line rounded,
 * stored-form amounts and rounds again; a conversion into the invoice currency rounds each total
 * by itself.
 */
#include "domain/models/invoices/invoice.h"

#include "application/errors/errors.h"

namespace quorvel {
namespace {

constexpr std::string_view kRonCurrency = "RON";

// Sums line amounts that are already rounded, then rounds the sum and passes it through the stored
// double form, so a total matches the lines as they are shown.
template <typename Amount>
Decimal sum_rounded(const std::vector<InvoiceLineItem>& items, Amount amount) {
    Decimal sum;
    for (const auto& item : items) sum += amount(item);
    return as_stored_amount(round_money(sum));
}

}  // namespace

Invoice Invoice::create(NewInvoice f) {
    if (f.invoice_number.empty()) throw InvalidValueError("Invoice number is required");
    if (f.items.empty()) throw InvalidValueError("Invoice must have at least one line item");
    for (const auto& item : f.items) {
        // Zero quantities never reach here because the line constructor rejects them, so each line
        // is strictly positive or strictly negative.
        if (f.invoice_type == InvoiceType::STORNO && item.quantity() > 0)
            throw InvalidValueError("Storno invoice line items must have negative quantities");
        if (f.invoice_type != InvoiceType::STORNO && item.quantity() < 0)
            throw InvalidValueError("Invoice line items must have positive quantities");
    }
    // Written as !(rate > 0) so NaN is rejected too.
    if (!(f.exchange_rate > 0)) throw InvalidValueError("Exchange rate must be positive");
    // Equal dates pass; only a due date before the issue date fails.
    if (f.due_date && *f.due_date < f.issue_date)
        throw InvalidValueError("Due date must be after issue date");

    Invoice inv;
    inv.invoice_number = std::move(f.invoice_number);
    inv.client_id = f.client_id;
    inv.invoice_series_id = f.invoice_series_id;
    inv.client_name = std::move(f.client_name);
    inv.issue_date = f.issue_date;
    inv.due_date = f.due_date;
    inv.client_currency = std::move(f.client_currency);
    inv.invoice_currency = std::move(f.invoice_currency);
    inv.exchange_rate = f.exchange_rate;
    inv.items = std::move(f.items);
    inv.notes = std::move(f.notes);
    inv.invoice_type = f.invoice_type;
    inv.storno_of_invoice_number = std::move(f.storno_of_invoice_number);
    inv.storno_of_invoice_issue_date = f.storno_of_invoice_issue_date;
    inv.bank_account_iban = std::move(f.bank_account_iban);
    inv.tags.insert(InvoiceTags::CREATED);
    inv.check_amounts_in_range();
    return inv;
}

void Invoice::check_amounts_in_range() const {
    for (const auto& item : items) item.check_amount_in_range();
    // Each line is in range, so the sums below are finite.
    const Decimal totals[] = {subtotal(), total_vat(), total_amount()};
    for (const auto& total : totals) {
        if (!amount_in_range(total))
            throw InvalidValueError(std::string("Invoice total must be below ") + kAmountLimitText);
    }
    // With the same currency nothing is converted, so the rate does not limit the totals.
    if (client_currency == invoice_currency) return;
    const Decimal rate = Decimal::from_double(exchange_rate);
    for (const auto& total : totals) {
        if (!amount_in_range(total * rate))
            throw InvalidValueError(std::string("Invoice total times exchange rate must be below ") +
                                    kAmountLimitText);
    }
}

Decimal Invoice::subtotal() const {
    return sum_rounded(items, [](const InvoiceLineItem& i) { return i.subtotal(); });
}

Decimal Invoice::total_vat() const {
    return sum_rounded(items, [](const InvoiceLineItem& i) { return i.vat_amount(); });
}

Decimal Invoice::total_amount() const {
    return sum_rounded(items, [](const InvoiceLineItem& i) { return i.total(); });
}

Decimal Invoice::converted(const Decimal& amount) const {
    if (client_currency == invoice_currency) return amount;
    return as_stored_amount(round_money(amount * Decimal::from_double(exchange_rate)));
}

std::optional<Decimal> Invoice::total_vat_in_ron() const {
    // An invoice in RON gets its VAT converted from the line currency; lines in RON give the
    // unconverted VAT. When both are RON the first branch applies, and converted returns the VAT
    // unchanged.
    if (invoice_currency == kRonCurrency) return total_vat_converted();
    if (client_currency == kRonCurrency) return total_vat();
    return std::nullopt;
}

}  // namespace quorvel
