#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "application/queries/transactions/transaction_dto.h"
#include "application/stores/document_store.h"
#include "domain/interfaces/i_transaction_repository.h"

namespace quorvel {

// A stored category's name and colour; absent when there is no such category.
using CategoryLabel = std::pair<std::string, std::string>;
using CategoryLookup = std::function<std::optional<CategoryLabel>(std::int64_t)>;

// The IBAN filter wins over the account number; neither lists every account.
struct ListTransactionsQuery {
    std::optional<std::string> bank_account_iban;
    std::optional<std::string> account_number;
    std::optional<std::string> date_from;
    std::optional<std::string> date_to;
    int limit = 100;
    int offset = 0;
};

struct GetTransactionQuery {
    std::int64_t transaction_id = 0;
};

class TransactionQueryHandler {
public:
    TransactionQueryHandler(std::unique_ptr<ITransactionRepository> transactions, CategoryLookup categories)
        : transactions_(std::move(transactions)), categories_(std::move(categories)) {}

    // Each category is looked up once per call.
    std::vector<TransactionDTO> handle(const ListTransactionsQuery& q);
    // NotFoundError for a missing transaction.
    TransactionDTO handle(const GetTransactionQuery& q);
    // The transaction's invoice links; none for an unknown transaction.
    std::vector<TransactionInvoiceLink> links(std::int64_t transaction_id) {
        return transactions_->list_linked_invoices(transaction_id);
    }

private:
    std::unique_ptr<ITransactionRepository> transactions_;
    CategoryLookup categories_;
};

struct TransactionDocumentQuery {
    std::int64_t transaction_id = 0;
    std::int64_t document_id = 0;
};

// A transaction's documents, and one of them with its bytes.
class TransactionDocumentQueryHandler {
public:
    TransactionDocumentQueryHandler(std::unique_ptr<ITransactionRepository> transactions, DocumentStore store)
        : transactions_(std::move(transactions)), store_(std::move(store)) {}

    // In link order, leaving out documents that no longer exist.
    std::vector<Document> list(std::int64_t transaction_id);
    // The document must be attached to the transaction.
    std::pair<Document, std::string> download(const TransactionDocumentQuery& q);

private:
    BankTransaction existing(std::int64_t transaction_id);

    std::unique_ptr<ITransactionRepository> transactions_;
    DocumentStore store_;
};

}  // namespace quorvel
