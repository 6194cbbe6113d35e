/*
 * Carries out the transaction commands through the transaction repository. Tag and invoice-link
 * commands first confirm the transaction exists with require. The notes, category and unlink
 * commands rely on the repository's boolean result instead, and treat false as not found. Invoice
 * links are resolved through the unified invoice repository, and the row it returns supplies the
 * stored ids.
 */
#include "application/commands/transactions/transaction_commands.h"

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Gives every missing-transaction failure the same text, for example "Transaction '5' not found".
NotFoundError transaction_not_found(std::int64_t id) {
    return NotFoundError(ResourceType::TRANSACTION, static_cast<long long>(id));
}

}  // namespace

void TransactionCommandHandler::require(std::int64_t transaction_id) {
    // Checked before any tag or link is written, so a missing transaction changes nothing.
    if (!transactions_->get_by_id(transaction_id)) throw transaction_not_found(transaction_id);
}

TransactionTagsChange TransactionCommandHandler::handle(const UpdateTransactionTagsCommand& c) {
    require(c.transaction_id);
    TransactionTagsChange change;
    for (const auto& tag : c.add_tags)
        if (transactions_->add_tag(c.transaction_id, tag)) ++change.tags_added;
    for (const auto& tag : c.remove_tags)
        if (transactions_->remove_tag(c.transaction_id, tag)) ++change.tags_removed;
    return change;
}

void TransactionCommandHandler::handle(const UpdateTransactionNotesCommand& c) {
    // No separate existence check is made: false from the repository is reported as a missing
    // transaction.
    if (!transactions_->update_notes(c.transaction_id, c.notes)) throw transaction_not_found(c.transaction_id);
}

void TransactionCommandHandler::handle(const UpdateTransactionCategoryCommand& c) {
    if (!transactions_->update_category(c.transaction_id, c.category_id)) throw transaction_not_found(c.transaction_id);
}

void TransactionCommandHandler::handle(const LinkInvoiceToTransactionCommand& c) {
    require(c.transaction_id);
    // All three ids go to one lookup. Which one decides a match is up to the repository.
    const auto row = invoices_->get_by_invoice_id_or_efactura_id(c.invoice_id, c.efactura_message_id,
                                                                  c.external_invoice_id);
    if (!row) {
        // The error names the first id given, in the order invoice id, e-Factura message id,
        // external id. When none is given, the message is "Invoice not found".
        if (c.invoice_id) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(*c.invoice_id));
        if (c.efactura_message_id) throw NotFoundError(ResourceType::INVOICE, *c.efactura_message_id);
        if (c.external_invoice_id)
            throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(*c.external_invoice_id));
        throw NotFoundError(ResourceType::INVOICE);
    }
    transactions_->link_invoice(c.transaction_id, row->invoice_id, row->efactura_message_id, row->external_invoice_id);
}

void TransactionCommandHandler::handle(const UnlinkInvoiceFromTransactionCommand& c) {
    // Only the link id is checked; no transaction is looked up.
    if (!transactions_->unlink_invoice_by_id(c.link_id))
        throw NotFoundError(ResourceType::TRANSACTION_LINK, static_cast<long long>(c.link_id));
}

}  // namespace quorvel
