/*
 * Turns a domain Invoice into the detail DTO and renders it as JSON. common copies the fields that
 * both forms share. converted and unconverted differ only in which totals they take and whether
 * they add the lines. to_dict renders absent optional text as null and includes each line amount
 * only when it is set.
 */
#include "application/queries/invoices/invoice_detail_dto.h"

namespace quorvel {
namespace {

json optional_text(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }

// Totals and lines are left for the caller to fill in.
InvoiceDetailDTO common(const Invoice& inv) {
    InvoiceDetailDTO d;
    d.id = inv.id;
    d.invoice_number = inv.invoice_number;
    d.client_id = inv.client_id;
    d.client_name = inv.client_name;
    d.issue_date = inv.issue_date;
    d.due_date = inv.due_date;
    d.client_currency = inv.client_currency;
    d.invoice_currency = inv.invoice_currency;
    d.exchange_rate = inv.exchange_rate;
    d.notes = inv.notes;
    // Tags are flattened to their names.
    for (const auto& tag : inv.tags) d.tags.push_back(tag.name);
    d.invoice_type = inv.invoice_type;
    d.storno_of_invoice_number = inv.storno_of_invoice_number;
    d.bank_account_iban = inv.bank_account_iban;
    d.source = inv.source;
    return d;
}

}  // namespace

InvoiceLineDTO InvoiceLineDTO::from(const InvoiceLineItem& item, bool with_amounts) {
    InvoiceLineDTO d{
        item.description(), item.quantity(), item.unit_price(), item.unit(), item.vat_rate(), {}, {}, {}};
    if (with_amounts) {
        d.subtotal = item.subtotal();
        d.vat_amount = item.vat_amount();
        d.total = item.total();
    }
    return d;
}

json InvoiceLineDTO::to_dict() const {
    json out = {{"description", description},
                {"quantity", quantity},
                {"unit_price", unit_price},
                {"unit", unit},
                {"vat_rate", vat_rate}};
    // An unset amount drops its key entirely; it is not written as null.
    if (subtotal) out["subtotal"] = subtotal->to_double();
    if (vat_amount) out["vat_amount"] = vat_amount->to_double();
    if (total) out["total"] = total->to_double();
    return out;
}

InvoiceDetailDTO InvoiceDetailDTO::converted(const Invoice& inv) {
    InvoiceDetailDTO d = common(inv);
    // No lines are added here, so items renders as an empty array.
    d.subtotal = inv.subtotal_converted();
    d.total_vat = inv.total_vat_converted();
    d.total_amount = inv.total_amount_converted();
    return d;
}

InvoiceDetailDTO InvoiceDetailDTO::unconverted(const Invoice& inv) {
    InvoiceDetailDTO d = common(inv);
    d.subtotal = inv.subtotal();
    d.total_vat = inv.total_vat();
    d.total_amount = inv.total_amount();
    // This form always asks for each line's amounts.
    for (const auto& item : inv.items) d.items.push_back(InvoiceLineDTO::from(item, true));
    return d;
}

json InvoiceDetailDTO::to_dict() const {
    json item_list = json::array();
    for (const auto& item : items) item_list.push_back(item.to_dict());
    return {{"id", id},
            {"invoice_number", invoice_number},
            {"client_id", client_id},
            {"client_name", client_name},
            {"issue_date", issue_date.to_iso()},
            {"due_date", due_date ? json(due_date->to_iso()) : json(nullptr)},
            {"client_currency", client_currency},
            {"invoice_currency", invoice_currency},
            {"exchange_rate", exchange_rate},
            {"subtotal", subtotal.to_double()},
            {"total_vat", total_vat.to_double()},
            {"total_amount", total_amount.to_double()},
            {"notes", notes},
            {"tags", tags},
            {"items", item_list},
            {"invoice_type", std::string(to_string(invoice_type))},
            {"storno_of_invoice_number", optional_text(storno_of_invoice_number)},
            {"bank_account_iban", optional_text(bank_account_iban)},
            {"source", std::string(to_string(source))},
            {"efactura_state", optional_text(efactura_state)}};
}

}  // namespace quorvel
