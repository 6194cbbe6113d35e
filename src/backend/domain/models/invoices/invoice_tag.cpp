/*
 * Defines the four fixed invoice tags and finds one by exact name. all() copies them into one
 * array on its first call, and get_by_name searches that array.
 */
#include "domain/models/invoices/invoice_tag.h"

#include "application/errors/errors.h"

namespace quorvel {

const InvoiceTag InvoiceTags::CREATED{"created", "status", "Created", "amber"};
const InvoiceTag InvoiceTags::SENT{"sent", "delivery", "Sent", "blue"};
const InvoiceTag InvoiceTags::RECEIVED{"received", "delivery", "Received", "purple"};
const InvoiceTag InvoiceTags::PAID{"paid", "payment", "Paid", "green"};

const std::array<InvoiceTag, 4>& InvoiceTags::all() {
    static const std::array<InvoiceTag, 4> tags{CREATED, SENT, RECEIVED, PAID};
    return tags;
}

// The returned reference points into the array built by all(), not to the named constants. The
// search is linear over four entries, and an unknown name throws.
const InvoiceTag& InvoiceTags::get_by_name(const std::string& name) {
    for (const auto& tag : all())
        if (tag.name == name) return tag;
    throw InvalidValueError("Tag '" + name + "' not found");
}

}  // namespace quorvel
