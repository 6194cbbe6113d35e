/*
 * Builds an invoice's two document lists. handle finds the invoice in the unified list, asks
 * primary_locations which store categories and entity keys hold its own files, and gathers those
 * documents. It then adds the linked attachments whose ids it has not already seen, sorts each
 * list newest first and converts both to DTOs. The `seen` set is shared by both passes, so the
 * primary pass must run first for its documents to be left out of the attachments.
 */
#include "application/queries/invoice_documents/list_invoice_documents_query.h"

#include <algorithm>
#include <set>
#include <utility>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Where an invoice's own files lie in the store, by the kind of record it is in the invoice list.
std::vector<std::pair<DocumentCategory, std::string>> primary_locations(const UnifiedInvoice& invoice) {
    const std::string& number = invoice.invoice_number;
    if (invoice.record_type == "invoice") return {{DocumentCategory::INVOICE, number}};
    if (invoice.record_type == "efactura") {
        if (!invoice.efactura_message_id)
            throw InvalidValueError("Invoice " + number + " is eFactura but missing message_id");
        return {{DocumentCategory::EFACTURA, *invoice.efactura_message_id}};
    }
    if (invoice.record_type == "matched") {
        if (!invoice.efactura_message_id)
            throw InvalidValueError("Matched invoice " + number + " is missing efactura_message_id");
        // A matched record has its own files in both places: under its invoice number and under
        // its e-Factura message.
        return {{DocumentCategory::INVOICE, number}, {DocumentCategory::EFACTURA, *invoice.efactura_message_id}};
    }
    // External records have no own files in the store, so only their attachments are listed.
    if (invoice.record_type == "external") return {};
    // Any other record_type is rejected rather than treated as having no files.
    throw InvalidValueError("Unknown invoice record_type: " + invoice.record_type);
}

void newest_first(std::vector<Document>& docs) {
    // The comparison is greater-than, so the order is descending; stable_sort keeps the store's
    // order among documents with the same created_at.
    std::stable_sort(docs.begin(), docs.end(),
                     [](const Document& a, const Document& b) { return a.created_at > b.created_at; });
}

std::vector<DocumentDTO> dtos(const std::vector<Document>& docs) {
    std::vector<DocumentDTO> out;
    for (const auto& d : docs) out.push_back(DocumentDTO::from_document(d));
    return out;
}

}  // namespace

InvoiceDocumentsDTO ListInvoiceDocumentsQueryHandler::handle(const ListInvoiceDocumentsQuery& q) {
    const auto invoice = invoices_->get_by_invoice_number(q.invoice_number);
    if (!invoice) throw NotFoundError(ResourceType::INVOICE, q.invoice_number);

    std::vector<Document> primary;
    // Ids are used for deduplication; a document without an id counts as 0, so only the first
    // id-less document is kept.
    std::set<long long> seen;
    for (const auto& [category, entity] : primary_locations(*invoice))
        for (auto& doc : store_.list_documents_for_entity(category, entity))
            if (seen.insert(doc.id.value_or(0)).second) primary.push_back(std::move(doc));
    newest_first(primary);

    std::vector<Document> attached;
    for (const auto id : links_->list_document_ids_for_invoice(q.invoice_number)) {
        // A link to a document that no longer exists is skipped without error.
        if (!seen.insert(id).second) continue;  // one of the invoice's own files, or listed already
        if (auto doc = store_.documents().get_by_id(id)) attached.push_back(std::move(*doc));
    }
    newest_first(attached);
    return {dtos(primary), dtos(attached)};
}

}  // namespace quorvel
