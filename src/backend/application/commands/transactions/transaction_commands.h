#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/interfaces/i_transaction_repository.h"
#include "domain/interfaces/i_unified_invoice_repository.h"

namespace quorvel {

struct UpdateTransactionTagsCommand {
    std::int64_t transaction_id = 0;
    std::vector<std::string> add_tags;
    std::vector<std::string> remove_tags;
};

struct TransactionTagsChange {
    int tags_added = 0;
    int tags_removed = 0;
};

struct UpdateTransactionNotesCommand {
    std::int64_t transaction_id = 0;
    std::string notes;
};

struct UpdateTransactionCategoryCommand {
    std::int64_t transaction_id = 0;
    std::optional<std::int64_t> category_id;  // absent clears it
};

struct LinkInvoiceToTransactionCommand {
    std::int64_t transaction_id = 0;
    std::optional<std::int64_t> invoice_id;
    std::optional<std::string> efactura_message_id;
    std::optional<std::int64_t> external_invoice_id;
};

struct UnlinkInvoiceFromTransactionCommand {
    std::int64_t link_id = 0;
};

// Tags, notes and category of a stored transaction, and its links to invoices. The repository
// commits each change as it is made. A missing transaction is a NotFoundError.
class TransactionCommandHandler {
public:
    TransactionCommandHandler(std::unique_ptr<ITransactionRepository> transactions,
                              std::unique_ptr<IUnifiedInvoiceRepository> invoices)
        : transactions_(std::move(transactions)), invoices_(std::move(invoices)) {}

    // Adds first, then removes: a tag in both lists ends up removed. Tags already there, or
    // not there, are not counted.
    TransactionTagsChange handle(const UpdateTransactionTagsCommand& c);
    void handle(const UpdateTransactionNotesCommand& c);
    // The category is not checked against the stored ones.
    void handle(const UpdateTransactionCategoryCommand& c);
    // Links the invoice list's row found by any of the ids, carrying all of that row's ids.
    void handle(const LinkInvoiceToTransactionCommand& c);
    void handle(const UnlinkInvoiceFromTransactionCommand& c);

private:
    void require(std::int64_t transaction_id);

    std::unique_ptr<ITransactionRepository> transactions_;
    std::unique_ptr<IUnifiedInvoiceRepository> invoices_;
};

}  // namespace quorvel
