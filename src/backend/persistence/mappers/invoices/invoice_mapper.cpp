/*
 * Converts between InvoiceModel rows and the Invoice and InvoiceSummary records. Both read paths
 * share fill_common, which gives missing or unknown column values fixed defaults. Each path then
 * adds its own fields: line items for the full record, stored totals for the summary. to_db goes
 * the other way, writing enums and tags as text.
 */
#include "persistence/mappers/invoices/invoice_mapper.h"

#include <stdexcept>

namespace quorvel {
namespace {

LocalDateTime read_date(const std::string& text) {
    auto t = LocalDateTime::parse(text);
    if (!t) throw std::runtime_error("Unreadable stored date: " + text);
    return *t;
}

// A NULL column stays absent; only text that is present but unreadable throws.
std::optional<LocalDateTime> read_date(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return read_date(*text);
}

std::optional<std::string> write_date(const std::optional<LocalDateTime>& t) {
    if (!t) return std::nullopt;
    return t->to_db();
}

// Keeps only names that match a known tag, comparing each stored name with every entry of
// InvoiceTags::all().
InvoiceTagSet read_tags(const std::set<std::string>& names) {
    InvoiceTagSet tags;
    for (const auto& name : names)
        for (const auto& tag : InvoiceTags::all())
            if (tag.name == name) tags.insert(tag);
    return tags;
}

// Fields shared by the full record and the list form.
template <typename Record>
void fill_common(Record& r, const InvoiceModel& row, const std::string& client_name) {
    r.id = row.id;
    r.invoice_number = row.invoice_number;
    r.client_id = row.client_id;
    r.invoice_series_id = row.invoice_series_id;
    r.client_name = client_name;
    r.issue_date = read_date(row.issue_date);
    r.due_date = read_date(row.due_date);
    r.client_currency = row.client_currency;
    r.invoice_currency = row.invoice_currency;
    // A NULL exchange rate reads as 1.0 and NULL notes as empty. Source, direction and type fall
    // back to LOCAL_CREATED, OUTGOING and INVOICE when NULL or unknown.
    r.exchange_rate = row.exchange_rate.value_or(1.0);
    r.notes = row.notes.value_or("");
    r.source = row.source ? parse_invoice_source(*row.source).value_or(InvoiceSource::LOCAL_CREATED)
                          : InvoiceSource::LOCAL_CREATED;
    r.direction = row.direction ? parse_invoice_direction(*row.direction).value_or(InvoiceDirection::OUTGOING)
                                : InvoiceDirection::OUTGOING;
    r.tags = read_tags(row.tag_names);
    r.efactura_message_id = row.efactura_message_id;
    r.xml_hash = row.xml_hash;
    r.invoice_type = row.invoice_type ? parse_invoice_type(*row.invoice_type).value_or(InvoiceType::INVOICE)
                                      : InvoiceType::INVOICE;
    r.storno_of_invoice_number = row.storno_of_invoice_number;
    r.storno_of_invoice_issue_date = read_date(row.storno_of_invoice_issue_date);
}

}  // namespace

Invoice InvoiceMapper::to_domain(const InvoiceModel& row, const std::string& client_name) const {
    Invoice inv;
    fill_common(inv, row, client_name);
    inv.bank_account_iban = row.bank_account_iban;
    inv.items.reserve(row.items.size());
    // Lines are rebuilt in row order; their stored line numbers are not read.
    for (const auto& item : row.items)
        inv.items.emplace_back(item.description, item.quantity, item.unit_price, item.unit, item.vat_rate);
    return inv;
}

InvoiceSummary InvoiceMapper::to_domain_summary(const InvoiceModel& row,
                                                const std::string& client_name) const {
    InvoiceSummary s;
    fill_common(s, row, client_name);
    // Totals are taken from the stored columns as they are, with NULL reading as 0.0, not
    // recomputed from lines.
    s.subtotal = row.subtotal.value_or(0.0);
    s.total_vat = row.total_vat.value_or(0.0);
    s.total_amount = row.total_amount.value_or(0.0);
    return s;
}

InvoiceModel InvoiceMapper::to_db(const Invoice& inv) const {
    InvoiceModel row;
    // A zero or negative id leaves row.id unset.
    if (inv.id > 0) row.id = inv.id;
    row.invoice_number = inv.invoice_number;
    row.client_id = inv.client_id;
    row.invoice_series_id = inv.invoice_series_id;
    row.issue_date = inv.issue_date.to_db();
    row.due_date = write_date(inv.due_date);
    row.client_currency = inv.client_currency;
    row.invoice_currency = inv.invoice_currency;
    row.exchange_rate = inv.exchange_rate;
    row.subtotal = inv.subtotal_converted().to_double();
    row.total_vat = inv.total_vat_converted().to_double();
    row.total_amount = inv.total_amount_converted().to_double();
    row.notes = inv.notes;
    row.invoice_type = std::string(to_string(inv.invoice_type));
    row.storno_of_invoice_number = inv.storno_of_invoice_number;
    row.storno_of_invoice_issue_date = write_date(inv.storno_of_invoice_issue_date);
    row.bank_account_iban = inv.bank_account_iban;
    row.source = std::string(to_string(inv.source));
    row.direction = std::string(to_string(inv.direction));
    row.efactura_message_id = inv.efactura_message_id;
    row.xml_hash = inv.xml_hash;
    int line = 0;
    // Line numbers follow the order of inv.items, so reordering items renumbers them.
    for (const auto& item : inv.items) {
        InvoiceItemModel m;
        m.line_number = ++line;
        m.description = item.description();
        m.quantity = item.quantity();
        m.unit = item.unit();
        m.unit_price = item.unit_price();
        m.vat_rate = item.vat_rate();
        row.items.push_back(std::move(m));
    }
    // Tags are stored by name only. client_name is never written to the row.
    for (const auto& tag : inv.tags) row.tag_names.insert(tag.name);
    return row;
}

}  // namespace quorvel
