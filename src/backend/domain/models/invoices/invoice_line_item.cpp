/*
 * Checks and prices one invoice line. Each step is rounded to cents and passed through its stored
 * double form before the next step uses it. VAT comes from the rounded subtotal, and the total
 * adds the two rounded parts, so it equals the shown subtotal plus the shown VAT.
 */
#include "domain/models/invoices/invoice_line_item.h"

#include "application/errors/errors.h"

namespace quorvel {

InvoiceLineItem::InvoiceLineItem(std::string description, double quantity, double unit_price,
                                 std::string unit, double vat_rate)
    : description_(std::move(description)),
      quantity_(quantity),
      unit_price_(unit_price),
      unit_(std::move(unit)),
      vat_rate_(vat_rate) {
    if (quantity_ == 0) throw InvalidValueError("Quantity cannot be zero");
    if (unit_price_ < 0) throw InvalidValueError("Unit price cannot be negative");
    // Written as a negated range so NaN fails too: 0.19 passes, 19 fails.
    if (!(vat_rate_ >= 0 && vat_rate_ <= 1)) throw InvalidValueError("VAT rate must be between 0 and 1");
}

Decimal as_stored_amount(const Decimal& rounded) { return Decimal::from_double(rounded.to_double()); }

bool amount_in_range(const Decimal& amount) {
    static const Decimal limit(1, 13);
    // Compares the absolute value, so negative storno amounts get the same bound as positive ones.
    return (amount.sign() < 0 ? -amount : amount) < limit;
}

void InvoiceLineItem::check_amount_in_range() const {
    if (!amount_in_range(Decimal::from_double(quantity_) * Decimal::from_double(unit_price_)))
        throw InvalidValueError(std::string("Quantity times unit price must be below ") + kAmountLimitText);
}

Decimal InvoiceLineItem::subtotal() const {
    return as_stored_amount(round_money(Decimal::from_double(quantity_) * Decimal::from_double(unit_price_)));
}

Decimal InvoiceLineItem::vat_amount() const {
    return as_stored_amount(round_money(subtotal() * Decimal::from_double(vat_rate_)));
}

Decimal InvoiceLineItem::total() const { return as_stored_amount(round_money(subtotal() + vat_amount())); }

}  // namespace quorvel
