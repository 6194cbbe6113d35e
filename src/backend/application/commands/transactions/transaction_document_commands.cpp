/*
 * Attaches uploaded files to transactions and links existing documents to them. Both commands
 * first confirm the transaction exists. An attach stores the upload as a new
 * transaction-attachment document and then links it. A link fetches the document, rejects
 * categories that are reserved for other records and rejects a pair that is already linked, then
 * writes the link.
 */
#include "application/commands/transactions/transaction_document_commands.h"

#include "application/errors/errors.h"

namespace quorvel {

// Only ASCII letters change: the first one is raised and the rest are lowered. Underscores and any
// other characters are kept.
std::string category_for_message(DocumentCategory category) {
    std::string text(document_category_value(category));
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& ch = text[i];
        if (i == 0 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        else if (i > 0 && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

void TransactionDocumentCommandHandler::require(std::int64_t transaction_id) {
    if (!transactions_->get_by_id(transaction_id))
        throw NotFoundError(ResourceType::TRANSACTION, static_cast<long long>(transaction_id));
}

Document TransactionDocumentCommandHandler::handle(const AttachDocumentToTransactionCommand& c) {
    require(c.transaction_id);
    // The document goes under the group "transaction_" followed by the id, for example
    // "transaction_42" for transaction 42.
    Document doc = store_.store_document(DocumentCategory::TRANSACTION_ATTACHMENT,
                                         "transaction_" + std::to_string(c.transaction_id), c.filename, c.content);
    // Relies on store_document returning a document with its id set.
    links_->attach_document(c.transaction_id, *doc.id);
    return doc;
}

Document TransactionDocumentCommandHandler::handle(const LinkDocumentToTransactionCommand& c) {
    require(c.transaction_id);
    auto doc = store_.documents().get_by_id(c.document_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, static_cast<long long>(c.document_id));
    // Only the listed categories are refused. Every other category, including any added later,
    // falls to the default case and can be linked.
    switch (doc->category) {
        case DocumentCategory::STATEMENT:
        case DocumentCategory::TIMESHEET:
        case DocumentCategory::EFACTURA:
        case DocumentCategory::INVOICE:
        case DocumentCategory::INVOICE_ATTACHMENT:
            throw InvalidValueError(category_for_message(doc->category) + " documents cannot be linked to transactions");
        default:
            break;
    }
    // Checked before writing, so a repeated request fails instead of storing a second copy of the
    // link.
    if (links_->is_attached(c.transaction_id, c.document_id))
        throw ConflictError("Document " + std::to_string(c.document_id) + " already linked to transaction " +
                                 std::to_string(c.transaction_id));
    links_->attach_document(c.transaction_id, c.document_id);
    // Returns the document as it was fetched, before the link was written.
    return *doc;
}

}  // namespace quorvel
