#pragma once

#include <memory>
#include <string>

#include "domain/interfaces/i_efactura_message_repository.h"
#include "domain/interfaces/i_invoice_repository.h"
#include "domain/interfaces/i_unified_invoice_repository.h"

namespace quorvel {

// A negative id names the e-Factura message whose id is its absolute value.
struct AddInvoiceTagCommand {
    int64_t invoice_id = 0;
    std::string tag_name;
};
using RemoveInvoiceTagCommand = AddInvoiceTagCommand;

// Puts a tag on, or takes it off, a row of the invoice list: an issued invoice, an e-Factura
// message, or both sides of a matched pair, in the request's one transaction.
class InvoiceTagCommandHandler {
public:
    InvoiceTagCommandHandler(std::unique_ptr<IInvoiceRepository> invoices,
                             std::unique_ptr<IEFacturaMessageRepository> messages,
                             std::unique_ptr<IUnifiedInvoiceRepository> unified)
        : invoices_(std::move(invoices)), messages_(std::move(messages)), unified_(std::move(unified)) {}

    // Invalid-value error "Invalid tag name: <name>" before any lookup; NotFoundError for a
    // missing invoice or message.
    void add(const AddInvoiceTagCommand& c) { apply(c, true); }
    // Removing a tag that is not there is no error.
    void remove(const RemoveInvoiceTagCommand& c) { apply(c, false); }

private:
    void apply(const AddInvoiceTagCommand& c, bool adding);
    void tag_message(const std::string& message_id, const std::string& tag_name, bool adding);

    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IEFacturaMessageRepository> messages_;
    std::unique_ptr<IUnifiedInvoiceRepository> unified_;
};

}  // namespace quorvel
