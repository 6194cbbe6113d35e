/*
 * Checks the tag name, then applies the add or remove to an issued invoice, an e-Factura message,
 * or both. Which of these it touches depends on the unified list row that the id resolves to.
 */
#include "application/commands/invoices/invoice_tag_commands.h"

#include "application/errors/errors.h"

namespace quorvel {
namespace {

const InvoiceTag& registered_tag(const std::string& name) {
    for (const auto& tag : InvoiceTags::all())
        if (tag.name == name) return tag;
    throw InvalidValueError("Invalid tag name: " + name);
}

// The magnitude in unsigned arithmetic, so even the most negative id has one.
std::string message_id_of(int64_t negative_id) {
    // Negating in unsigned arithmetic avoids signed overflow: -5 becomes 2^64-5, and 0 minus that
    // wraps to 5.
    return std::to_string(0ULL - static_cast<unsigned long long>(negative_id));
}

}  // namespace

void InvoiceTagCommandHandler::tag_message(const std::string& message_id, const std::string& tag_name, bool adding) {
    if (!messages_->get_by_message_id(message_id)) throw NotFoundError(ResourceType::EFACTURA_MESSAGE, message_id);
    if (adding)
        messages_->add_tag(message_id, tag_name);
    else
        messages_->remove_tag(message_id, tag_name);
}

void InvoiceTagCommandHandler::apply(const AddInvoiceTagCommand& c, bool adding) {
    const InvoiceTag& tag = registered_tag(c.tag_name);
    // Negative ids skip the unified lookup and go straight to the message.
    if (c.invoice_id < 0) {
        tag_message(message_id_of(c.invoice_id), tag.name, adding);
        return;
    }
    const auto row = unified_->get_by_invoice_id(c.invoice_id);
    if (!row) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(c.invoice_id));
    if (row->invoice_id) {
        auto invoice = invoices_->get_by_id(*row->invoice_id);
        if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(*row->invoice_id));
        // The invoice is saved only when its tag state actually changes.
        if (invoice->has_tag(tag) != adding) {
            if (adding)
                invoice->add_tag(tag);
            else
                invoice->remove_tag(tag);
            invoices_->save(*invoice);
        }
    }
    // A matched row also tags its message, so both sides stay in step.
    if (row->efactura_message_id) tag_message(*row->efactura_message_id, tag.name, adding);
}

}  // namespace quorvel
