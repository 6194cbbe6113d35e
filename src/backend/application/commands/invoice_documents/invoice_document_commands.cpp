/*
 * Attaches, links and detaches documents on invoices. Attach stores an upload as an invoice
 * attachment under the invoice number and links it unless that link already exists. Link connects
 * an existing document whose category allows it. Detach removes one link, then decides the
 * document's fate from its category and the invoice and transaction links left. DocumentStore
 * reaches both the stored files and the document rows.
 */
#include "application/commands/invoice_documents/invoice_document_commands.h"

#include <cctype>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Files that belong to a statement, a timesheet or an e-Factura message stay with their owner.
bool linkable(DocumentCategory category) {
    return category != DocumentCategory::STATEMENT && category != DocumentCategory::TIMESHEET &&
           category != DocumentCategory::EFACTURA;
}

// Lower-cases everything, then upper-cases the first letter, e.g. "STATEMENT" becomes "Statement";
// an empty value stays empty.
std::string capitalized(std::string_view value) {
    std::string out(value);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

bool is_attachment(DocumentCategory category) {
    return category == DocumentCategory::INVOICE_ATTACHMENT || category == DocumentCategory::TRANSACTION_ATTACHMENT;
}

}  // namespace

Document AttachDocumentToInvoiceCommandHandler::handle(const AttachDocumentToInvoiceCommand& cmd) {
    // The invoice must exist by number before anything is written.
    if (!invoices_->get_by_invoice_number(cmd.invoice_number))
        throw NotFoundError(ResourceType::INVOICE, cmd.invoice_number);
    // An empty filename is stored as "unnamed".
    const std::string filename = cmd.filename.empty() ? "unnamed" : cmd.filename;
    Document doc = store_.store_document(DocumentCategory::INVOICE_ATTACHMENT, cmd.invoice_number, filename,
                                         cmd.content, {{"invoice_number", cmd.invoice_number}, {"user_uploaded", true}});
    // The same name uploaded again replaces the file in place: the document, and its link, stay one.
    if (!links_->is_attached(cmd.invoice_number, *doc.id)) links_->attach_document(cmd.invoice_number, *doc.id);
    return doc;
}

Document LinkDocumentToInvoiceCommandHandler::handle(const LinkDocumentToInvoiceCommand& cmd) {
    auto doc = documents_->get_by_id(cmd.document_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, static_cast<long long>(cmd.document_id));
    // The message starts with the category's value capitalized.
    if (!linkable(doc->category))
        throw InvalidValueError(capitalized(document_category_value(doc->category)) +
                                " documents cannot be linked to invoices");
    // A repeated link is a ConflictError here, whereas attach quietly keeps the one link.
    if (links_->is_attached(cmd.invoice_number, cmd.document_id))
        throw ConflictError("Document " + std::to_string(cmd.document_id) + " already linked to invoice " +
                            cmd.invoice_number);
    links_->attach_document(cmd.invoice_number, cmd.document_id);
    return *doc;
}

void DetachDocumentFromInvoiceCommandHandler::handle(const DetachDocumentFromInvoiceCommand& cmd) {
    const auto id = static_cast<long long>(cmd.document_id);
    // A missing link, not a missing document, is what gives NotFoundError here.
    if (!links_->detach_document(cmd.invoice_number, cmd.document_id)) throw NotFoundError(ResourceType::DOCUMENT, id);

    const auto doc = store_.documents().get_by_id(id);
    // The counts are taken after the detach, so this invoice is no longer among them.
    const auto other_invoices = links_->list_invoices_for_document(cmd.document_id).size();
    const auto transactions = transaction_links_->list_transactions_for_document(cmd.document_id).size();
    // An orphaned attachment is moved to category NONE rather than deleted, even when
    // delete_document is set.
    if (doc && is_attachment(doc->category) && other_invoices == 0 && transactions == 0) {
        // Kept on disk, to be found and linked again from the document list.
        store_.documents().update_category(id, DocumentCategory::NONE);
        return;
    }
    if (!cmd.delete_document) return;
    // Deletion is refused while other links remain, but the link just removed stays removed.
    if (other_invoices > 0)
        throw InvalidValueError("Cannot delete document " + std::to_string(id) + ": still linked to " +
                                std::to_string(other_invoices) + " other invoice(s)");
    // A transaction's link holds the row in place; deleting would lose the file and keep the row.
    if (transactions > 0)
        throw InvalidValueError("Cannot delete document " + std::to_string(id) + ": still linked to " +
                                std::to_string(transactions) + " transaction(s)");
    // Reached only on request with no links left, for a document that is not an attachment or
    // whose row was not found.
    store_.delete_document(id);
}

}  // namespace quorvel
