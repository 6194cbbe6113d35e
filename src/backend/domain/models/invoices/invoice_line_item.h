#pragma once

#include <string>

#include "domain/money/decimal.h"

namespace quorvel {

// One line of an invoice, priced in the client's currency. Immutable; built only through
// its constructor, which applies the line rules.
class InvoiceLineItem {
public:
    // Fails with an invalid-value error: zero quantity, negative price, VAT outside 0..1.
    InvoiceLineItem(std::string description, double quantity, double unit_price, std::string unit = "hours",
                    double vat_rate = 0.0);

    const std::string& description() const { return description_; }
    double quantity() const { return quantity_; }
    double unit_price() const { return unit_price_; }
    const std::string& unit() const { return unit_; }
    double vat_rate() const { return vat_rate_; }

    // quantity × unit_price, rounded to cents.
    Decimal subtotal() const;
    // The rounded subtotal × vat_rate, rounded.
    Decimal vat_amount() const;
    // The rounded subtotal + the rounded VAT.
    Decimal total() const;

    // Fails with an invalid-value error when quantity × unit_price leaves the range of amounts.
    // Not a construction rule: lines stored before it was checked must still be readable.
    void check_amount_in_range() const;

    bool operator==(const InvoiceLineItem&) const = default;

private:
    std::string description_;
    double quantity_;
    double unit_price_;
    std::string unit_;
    double vat_rate_;
};

// A rounded amount as the float it is kept and shown as, read back through its shortest text.
Decimal as_stored_amount(const Decimal& rounded);

// Amounts are kept as doubles: below 10^13 one with cents has at most 15 significant digits and
// reads back exactly; far above it stops being finite.
bool amount_in_range(const Decimal& amount);
inline constexpr const char* kAmountLimitText = "10000000000000";

}  // namespace quorvel
