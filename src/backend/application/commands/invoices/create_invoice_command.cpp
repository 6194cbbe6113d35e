/*
 * Turns a create-invoice request into a stored invoice. The series and client are looked up first,
 * then each raw JSON line is checked and converted into an InvoiceLineItem, and for a storno the
 * original invoice is fetched. Invoice::create then builds the invoice. Domain InvalidValueErrors
 * are rewrapped as line-item or invoice-data errors, so callers see which stage failed. After the
 * save the series counter is raised, and the stored invoice is returned as a detail DTO tagged as
 * created.
 */
#include "application/commands/invoices/create_invoice_command.h"

#include <cmath>
#include <stdexcept>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Separates a key that is absent, which raises InvalidLineItemError, from one that is present with
// a null value, which raises runtime_error.
const json& required_key(const json& line, const char* key) {
    auto it = line.find(key);
    if (it == line.end()) throw InvalidLineItemError(std::string("Invalid line item: '") + key + "'");
    if (it->is_null()) throw std::runtime_error(std::string("Line item value '") + key + "' is null");
    return *it;
}

// A number, or text that reads fully as one ("10", " 2.5 ").
double read_number(const json& value, const char* key) {
    if (value.is_null()) throw std::runtime_error(std::string("Line item value '") + key + "' is null");
    double out = 0;
    bool ok = false;
    if (value.is_number()) {
        out = value.get<double>();
        ok = true;
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Leading and trailing blanks are cut before parsing. Text made only of blanks leaves
        // start at npos, so ok stays false and the value is rejected.
        size_t start = text.find_first_not_of(" \t\n\r");
        size_t end = text.find_last_not_of(" \t\n\r");
        if (start != std::string::npos) {
            const std::string trimmed = text.substr(start, end - start + 1);
            char* stop = nullptr;
            out = std::strtod(trimmed.c_str(), &stop);
            // The whole trimmed text must be consumed: for "2.5" stop lands on the terminator and
            // the value passes, while "10abc" stops at 'a' and fails.
            ok = stop && *stop == '\0';
        }
    }
    // isfinite rejects values that strtod accepts, such as "inf", "nan" or a number too large that
    // became infinity.
    if (!ok || !std::isfinite(out))
        throw InvalidLineItemError("Invalid line item: " + std::string(key) +
                                   " is not a number: " + value.dump());
    return out;
}

}  // namespace

InvoiceLineItem line_item_from_request(const json& line) {
    if (!line.is_object()) throw std::runtime_error("Line item must be an object, got: " + line.dump());
    const json& description = required_key(line, "description");
    if (!description.is_string()) throw InvalidLineItemError("Invalid line item: description must be text");
    const double quantity = read_number(required_key(line, "quantity"), "quantity");
    const double unit_price = read_number(required_key(line, "unit_price"), "unit_price");
    // An absent or null unit falls back to "hours"; an absent vat_rate means 0.
    std::string unit = "hours";
    if (auto it = line.find("unit"); it != line.end() && !it->is_null()) {
        if (!it->is_string()) throw InvalidLineItemError("Invalid line item: unit must be text");
        unit = it->get<std::string>();
    }
    double vat_rate = 0.0;
    if (auto it = line.find("vat_rate"); it != line.end()) vat_rate = read_number(*it, "vat_rate");
    try {
        InvoiceLineItem item(description.get<std::string>(), quantity, unit_price, unit, vat_rate);
        item.check_amount_in_range();
        return item;
    } catch (const InvalidValueError& e) {
        throw InvalidLineItemError(std::string("Invalid line item: ") + e.what());
    }
}

InvoiceDetailDTO CreateInvoiceCommandHandler::handle(const CreateInvoiceCommand& c) {
    auto series = series_->get_by_id(c.invoice_series_id);
    // An unknown series counts as bad invoice data, not as a missing resource like the client
    // below.
    if (!series)
        throw InvalidInvoiceDataError("Invoice series " + std::to_string(c.invoice_series_id) + " not found");

    auto client = clients_->get_by_id(c.client_id);
    if (!client) throw NotFoundError(ResourceType::CLIENT, static_cast<long long>(c.client_id));

    if (!c.items.is_array()) throw std::runtime_error("Line items must be a list");
    std::vector<InvoiceLineItem> items;
    items.reserve(c.items.size());
    // Any bad line stops the request before the storno lookup and before anything is written.
    for (const auto& line : c.items) items.push_back(line_item_from_request(line));

    std::optional<LocalDateTime> storno_issue_date;
    if (c.invoice_type == InvoiceType::STORNO) {
        if (!c.storno_of_invoice_number || c.storno_of_invoice_number->empty())
            throw InvalidInvoiceDataError("STORNO invoices must reference an original invoice number");
        auto original = invoices_->get_by_number(*c.storno_of_invoice_number);
        if (!original)
            throw InvalidInvoiceDataError("Original invoice '" + *c.storno_of_invoice_number + "' not found");
        // The storno carries the original's issue date alongside its number.
        storno_issue_date = original->issue_date;
    }

    const LocalDateTime issue_date = c.issue_date.value_or(LocalDateTime::now());
    // The due date is the issue date, which defaults to now, plus the client's payment term: a
    // 30-day term on day 1 gives day 31.
    const LocalDateTime due_date = issue_date.plus_days(client->payment_due_days);

    Invoice invoice;
    try {
        invoice = Invoice::create({.invoice_number = c.invoice_number,
                                   .client_id = c.client_id,
                                   .invoice_series_id = c.invoice_series_id,
                                   .client_name = client->name,
                                   .issue_date = issue_date,
                                   .due_date = due_date,
                                   .client_currency = client->currency,
                                   .invoice_currency = c.invoice_currency,
                                   .exchange_rate = c.exchange_rate,
                                   .items = std::move(items),
                                   .notes = c.notes,
                                   .invoice_type = c.invoice_type,
                                   .storno_of_invoice_number = c.storno_of_invoice_number,
                                   .storno_of_invoice_issue_date = storno_issue_date,
                                   .bank_account_iban = c.bank_account_iban});
    } catch (const InvalidValueError& e) {
        throw InvalidInvoiceDataError(std::string("Cannot create invoice: ") + e.what());
    }

    // The counter goes up only after a successful save, so a rejected invoice never uses up a
    // number.
    const Invoice stored = invoices_->save(invoice);
    // Same session as the save: a failure after this point takes both back.
    series_->increment_counter(c.invoice_series_id);

    InvoiceDetailDTO dto = InvoiceDetailDTO::converted(stored);
    dto.tags = {InvoiceTags::CREATED.name};
    return dto;
}

}  // namespace quorvel
