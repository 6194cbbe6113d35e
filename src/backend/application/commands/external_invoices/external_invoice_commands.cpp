/*
 * Validates and saves external invoices and manages their tags through an
 * IExternalInvoiceRepository. Create refuses a number that already exists. It then requires a
 * non-blank name, number and currency and a positive amount, and stores the text trimmed with the
 * currency upper-cased. Update loads the invoice and applies only the fields the command carries,
 * under the same rules. Delete and the tag handlers report a missing invoice from what the
 * repository returns.
 */
#include "application/commands/external_invoices/external_invoice_commands.h"

#include "application/errors/errors.h"
#include "domain/models/invoices/invoice_tag.h"
#include "domain/services/text_rules.h"

namespace quorvel {
namespace {

// A value that is nothing but blanks counts as missing.
std::string required(const std::string& value, const char* message) {
    // For example "  ACME " is kept as "ACME", while "   " throws with the message given.
    std::string trimmed = trim_blanks(value);
    if (trimmed.empty()) throw InvalidValueError(message);
    return trimmed;
}

double positive(double amount) {
    // The negated comparison refuses NaN, which compares false, along with 0 and negatives.
    if (!(amount > 0)) throw InvalidValueError("Amount must be greater than 0");
    return amount;
}

ExternalInvoice existing(IExternalInvoiceRepository& repo, int64_t id) {
    // Returns a copy, so callers change it freely before saving it.
    auto invoice = repo.get_by_id(id);
    if (!invoice) throw NotFoundError(ResourceType::EXTERNAL_INVOICE, static_cast<long long>(id));
    return *invoice;
}

}  // namespace

ExternalInvoiceDTO CreateExternalInvoiceCommandHandler::handle(const CreateExternalInvoiceCommand& c) {
    // The lookup runs before any trimming, on the number exactly as sent.
    if (repo_->get_by_invoice_number(c.invoice_number))
        throw InvalidValueError("External invoice with number '" + c.invoice_number + "' already exists");
    ExternalInvoice invoice;
    invoice.counterpart_name = required(c.counterpart_name, "Counterpart name is required");
    invoice.invoice_number = required(c.invoice_number, "Invoice number is required");
    invoice.invoice_date = c.invoice_date;
    // For example " eur " is stored as "EUR".
    invoice.currency = to_upper_ascii(required(c.currency, "Currency is required"));
    invoice.amount = positive(c.amount);
    // The description is optional: a blank one becomes empty rather than an error.
    invoice.description = trim_blanks(c.description);
    return {repo_->save(invoice)};
}

ExternalInvoiceDTO UpdateExternalInvoiceCommandHandler::handle(const UpdateExternalInvoiceCommand& c) {
    ExternalInvoice invoice = existing(*repo_, c.invoice_id);
    // An absent field keeps its stored value; a present but blank one is an error.
    if (c.counterpart_name) invoice.counterpart_name = required(*c.counterpart_name, "Counterpart name cannot be empty");
    if (c.invoice_number) invoice.invoice_number = required(*c.invoice_number, "Invoice number cannot be empty");
    if (c.invoice_date) invoice.invoice_date = *c.invoice_date;
    if (c.currency) invoice.currency = to_upper_ascii(required(*c.currency, "Currency cannot be empty"));
    if (c.amount) invoice.amount = positive(*c.amount);
    if (c.description) invoice.description = trim_blanks(*c.description);
    return {repo_->save(invoice)};
}

void DeleteExternalInvoiceCommandHandler::handle(const DeleteExternalInvoiceCommand& c) {
    // remove returning false is the only sign of a missing invoice, and no id is reported.
    if (!repo_->remove(c.invoice_id)) throw NotFoundError(ResourceType::EXTERNAL_INVOICE);
}

void ExternalInvoiceTagCommandHandler::add(const AddExternalInvoiceTagCommand& c) {
    try {
        // The lookup only checks the name: any exception from it becomes an InvalidValueError
        // naming the tag.
        InvoiceTags::get_by_name(c.tag_name);
    } catch (const std::exception&) {
        throw InvalidValueError("Invalid tag name: " + c.tag_name);
    }
    // Called for its NotFoundError; the returned copy is dropped.
    existing(*repo_, c.external_invoice_id);
    repo_->add_tag(c.external_invoice_id, c.tag_name);
}

void ExternalInvoiceTagCommandHandler::remove(const RemoveExternalInvoiceTagCommand& c) {
    existing(*repo_, c.external_invoice_id);
    // Removing checks only the invoice, never the tag name.
    repo_->remove_tag(c.external_invoice_id, c.tag_name);
}

}  // namespace quorvel
