/*
 * Applies only the fields present in an update request to a stored invoice. It then re-checks
 * amounts, saves, and discards the invoice's generated documents.
 */
#include "application/commands/invoices/update_invoice_command.h"

#include "application/errors/errors.h"

namespace quorvel {

void UpdateInvoiceCommandHandler::handle(const UpdateInvoiceCommand& c) {
    auto invoice = invoices_->get_by_id(c.invoice_id);
    if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(c.invoice_id));
    if (invoice->source == InvoiceSource::EFACTURA_SENT)
        throw InvalidValueError("Cannot edit an invoice that has been uploaded to eFactura");

    auto client = clients_->get_by_id(c.client_id);
    if (!client) throw NotFoundError(ResourceType::CLIENT, static_cast<long long>(c.client_id));

    // A rate of zero or below would store zero or negated totals.
    if (c.exchange_rate && !(*c.exchange_rate > 0)) throw InvalidValueError("Exchange rate must be positive");
    if (c.exchange_rate) invoice->exchange_rate = *c.exchange_rate;
    if (c.issue_date) {
        invoice->issue_date = *c.issue_date;
        // A new issue date moves the due date by the client's term. The client must exist even
        // when no date changes.
        invoice->due_date = c.issue_date->plus_days(client->payment_due_days);
    }
    if (c.items) {
        std::vector<InvoiceLineItem> items;
        for (const auto& line : *c.items)
            items.emplace_back(line.description, line.quantity, line.unit_price, line.unit, line.vat_rate);
        // Given lines replace all existing lines, so an empty list leaves the invoice with none.
        invoice->items = std::move(items);
    }
    if (c.bank_account_iban) invoice->bank_account_iban = c.bank_account_iban;
    try {
        invoice->check_amounts_in_range();
    } catch (const InvalidValueError& e) {
        throw InvalidInvoiceDataError(std::string("Cannot update invoice: ") + e.what());
    }

    invoices_->save(*invoice);
    // Cleanup follows the save, so files are dropped only for an update that was stored.
    discard_generated_files(documents_.get(), invoice->invoice_number, "Error deleting document ");
}

}  // namespace quorvel
