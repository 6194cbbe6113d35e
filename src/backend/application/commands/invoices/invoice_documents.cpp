/*
 * Adapts the document store to the IInvoiceDocuments interface and provides the cleanup that
 * removes an invoice's generated documents one by one.
 */
#include "application/commands/invoices/invoice_documents.h"

#include <exception>
#include <stdexcept>

#include "common/log.h"

namespace quorvel {

std::vector<int64_t> StoreInvoiceDocuments::find_ids(const std::string& category, const std::string& entity_id) {
    std::vector<int64_t> ids;
    const auto kind = document_category_from_value(category);
    // An unrecognised category yields no ids rather than an error, and documents without an id are
    // skipped.
    if (!kind) return ids;
    for (const auto& doc : store_.list_documents_for_entity(*kind, entity_id))
        if (doc.id) ids.push_back(*doc.id);
    return ids;
}

void StoreInvoiceDocuments::delete_document(int64_t document_id) {
    if (!store_.delete_document(document_id))
        throw std::runtime_error("document " + std::to_string(document_id) + " is no longer stored");
}

void discard_generated_files(IInvoiceDocuments* documents, const std::string& invoice_number,
                             const std::string& failure_prefix) {
    if (!documents) return;
    for (int64_t id : documents->find_ids("invoice", invoice_number)) {
        // Each failure is logged and swallowed, so one stuck document neither stops removal of the
        // rest nor fails the caller.
        try {
            documents->delete_document(id);
        } catch (const std::exception& e) {
            log::line(failure_prefix + std::to_string(id) + ": " + e.what());
        }
    }
}

}  // namespace quorvel
