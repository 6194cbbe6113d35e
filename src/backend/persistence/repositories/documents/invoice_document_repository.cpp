/*
 * Keeps the many-to-many link between invoice numbers and document ids in the invoice_documents
 * table. Each link is one row, and ordering by row id gives every list its insertion order. None
 * of these methods commits, so their writes stay in whatever transaction the session has open.
 */
#include "persistence/repositories/documents/invoice_document_repository.h"

#include "common/clock.h"

namespace quorvel {

void InvoiceDocumentRepository::attach_document(const std::string& invoice_number, std::int64_t document_id) {
    // One timestamp fills both created_at and updated_at, so a new link starts with the two equal.
    const std::string now = now_local_iso();
    // Nothing here checks for an existing link first, so attaching the same pair twice writes two
    // rows unless the schema forbids it.
    session_
        .prepare("INSERT INTO invoice_documents (invoice_number, document_id, document_type, created_at, updated_at) "
                 "VALUES (?, ?, 'attachment', ?, ?)")
        .bind_all(invoice_number, document_id, now, now)
        .run();
}

bool InvoiceDocumentRepository::detach_document(const std::string& invoice_number, std::int64_t document_id) {
    // The subquery picks only the lowest-id row for the pair, so when the pair was attached twice
    // one call removes exactly one link.
    session_
        .prepare("DELETE FROM invoice_documents WHERE id = (SELECT id FROM invoice_documents "
                 "WHERE invoice_number = ? AND document_id = ? ORDER BY id LIMIT 1)")
        .bind_all(invoice_number, document_id)
        .run();
    // changes() counts the rows deleted by the statement above, so false means the pair was not
    // linked.
    return session_.changes() > 0;
}

std::vector<std::int64_t> InvoiceDocumentRepository::list_document_ids_for_invoice(const std::string& invoice_number) {
    // Results come back in the order the links were made.
    auto stmt = session_.prepare("SELECT document_id FROM invoice_documents WHERE invoice_number = ? ORDER BY id");
    stmt.bind_all(invoice_number);
    std::vector<std::int64_t> out;
    while (stmt.step()) out.push_back(stmt.get_int(0));
    return out;
}

std::vector<std::string> InvoiceDocumentRepository::list_invoices_for_document(std::int64_t document_id) {
    // An invoice number appears once per link, so a document linked twice to one invoice lists
    // that number twice.
    auto stmt = session_.prepare("SELECT invoice_number FROM invoice_documents WHERE document_id = ? ORDER BY id");
    stmt.bind_all(document_id);
    std::vector<std::string> out;
    while (stmt.step()) out.push_back(stmt.get_text(0));
    return out;
}

bool InvoiceDocumentRepository::is_attached(const std::string& invoice_number, std::int64_t document_id) {
    // True when step() yields at least one row; the selected value itself is never read.
    return session_.prepare("SELECT 1 FROM invoice_documents WHERE invoice_number = ? AND document_id = ?")
        .bind_all(invoice_number, document_id)
        .step();
}

}  // namespace quorvel
