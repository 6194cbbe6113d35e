/*
 * Lists invoices of every record type, one page at a time. handle turns the user's text filters
 * into a UnifiedInvoiceFilter, loads the page, and flags each record as e-Factura overdue or not
 * against a single current time. It then counts the whole filtered set for total_count.
 * to_response maps each unified record into the list's JSON shape.
 */
#include "application/queries/invoices/list_all_invoices_query.h"

namespace quorvel {
namespace {

// Only names that equal a name in InvoiceTags::all() are kept. When none match, the set is empty
// and that tag filter applies nothing.
std::set<std::string> known_tag_names(const std::set<std::string>& names) {
    std::set<std::string> out;
    for (const auto& name : names)
        for (const auto& tag : InvoiceTags::all())
            if (tag.name == name) out.insert(name);
    return out;
}

template <typename T>
json or_null(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

}  // namespace

json InvoiceListItemDTO::to_response() const {
    const UnifiedInvoice& r = record;
    json tags = json::array();
    for (const auto& tag : r.tags) tags.push_back(tag.name);
    const std::string when = r.creation_date.to_iso();
    // id is always null. counterpart_id takes invoice_id, or 0 when there is none.
    return {{"id", nullptr},
            {"invoice_number", r.invoice_number},
            {"counterpart_id", r.invoice_id.value_or(0)},
            {"counterpart_name", r.counterpart_name},
            {"counterpart_country", or_null(r.counterpart_country)},
            {"issue_date", when},
            {"due_date", when},
            {"invoice_currency", r.currency},
            {"total_amount", or_null(r.total_amount)},
            {"status", r.invoice_status.value_or(r.efactura_status.value_or("UNKNOWN"))},
            {"source", to_string(r.source)},
            {"direction", to_string(r.direction)},
            {"tags", tags},
            {"efactura_message_id", or_null(r.efactura_message_id)},
            {"invoice_id", or_null(r.invoice_id)},
            {"efactura_message_id_fk", or_null(r.efactura_message_id)},
            {"external_invoice_id", or_null(r.external_invoice_id)},
            {"record_type", r.record_type},
            {"invoice_type", to_string(r.invoice_type)},
            {"efactura_overdue", efactura_overdue}};
}

json InvoiceListResultDTO::to_response() const {
    json list = json::array();
    for (const auto& item : invoices) list.push_back(item.to_response());
    return {{"invoices", list}, {"total_count", total_count}, {"limit", limit}, {"offset", offset}};
}

InvoiceListResultDTO ListAllInvoicesQueryHandler::handle(const ListAllInvoicesQuery& q) {
    UnifiedInvoiceFilter filter;
    if (q.direction) filter.direction = parse_invoice_direction(*q.direction);
    if (q.source) filter.source = parse_invoice_source(*q.source);
    filter.tags = known_tag_names(q.tags);
    filter.excluding_tags = known_tag_names(q.excluding_tags);
    filter.date_from = q.date_from;
    filter.date_to = q.date_to;

    InvoiceListResultDTO result;
    // One instant is taken before the loop, so every row is judged against the same time.
    const LocalDateTime today = LocalDateTime::now();
    for (auto& record : repo_->list_all(filter, q.limit, q.offset)) {
        const bool overdue = record.is_efactura_overdue(today);
        result.invoices.push_back({std::move(record), overdue});
    }
    // The count uses the same filter without limit or offset, so it covers every match. It is a
    // separate call from the page query.
    result.total_count = repo_->count(filter);
    result.limit = q.limit;
    result.offset = q.offset;
    return result;
}

}  // namespace quorvel
