#include "application/commands/transactions/transaction_document_commands.h"

#include "application/errors/errors.h"

namespace quorvel {

void TransactionDocumentCommandHandler::require(std::int64_t transaction_id) {
    if (!transactions_->get_by_id(transaction_id))
        throw NotFoundError(ResourceType::TRANSACTION, static_cast<long long>(transaction_id));
}

Document TransactionDocumentCommandHandler::handle(const AttachDocumentToTransactionCommand& c) {
    require(c.transaction_id);
    Document doc = store_.store_document(DocumentCategory::TRANSACTION_ATTACHMENT,
                                         "transaction_" + std::to_string(c.transaction_id), c.filename, c.content);
    links_->attach_document(c.transaction_id, *doc.id);
    return doc;
}

Document TransactionDocumentCommandHandler::handle(const LinkDocumentToTransactionCommand& c) {
    require(c.transaction_id);
    auto doc = store_.documents().get_by_id(c.document_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, static_cast<long long>(c.document_id));
    switch (doc->category) {
        case DocumentCategory::STATEMENT:
        case DocumentCategory::TIMESHEET:
        case DocumentCategory::EFACTURA:
        case DocumentCategory::INVOICE:
        case DocumentCategory::INVOICE_ATTACHMENT:
            throw InvalidValueError(document_category_title(doc->category) + " documents cannot be linked to transactions");
        default:
            break;
    }
    if (links_->is_attached(c.transaction_id, c.document_id))
        throw ConflictError("Document " + std::to_string(c.document_id) + " already linked to transaction " +
                                 std::to_string(c.transaction_id));
    links_->attach_document(c.transaction_id, c.document_id);
    return *doc;
}

void TransactionDocumentCommandHandler::handle(const DetachDocumentFromTransactionCommand& c) {
    const auto id = static_cast<long long>(c.document_id);
    if (!links_->detach_document(c.transaction_id, c.document_id))
        throw NotFoundError::worded(ResourceType::DOCUMENT, std::to_string(id),
                                    "Document " + std::to_string(id) + " not linked to transaction " +
                                        std::to_string(c.transaction_id));
    const auto other_transactions = links_->list_transactions_for_document(c.document_id).size();
    const auto invoices = invoice_links_->list_invoices_for_document(c.document_id).size();
    if (store_.release_if_unlinked(id, other_transactions + invoices)) return;
    if (!c.delete_document) return;
    if (other_transactions > 0)
        throw InvalidValueError("Cannot delete document " + std::to_string(id) + ": still linked to " +
                                std::to_string(other_transactions) + " other transaction(s)");
    store_.delete_document(id);
}

}  // namespace quorvel
