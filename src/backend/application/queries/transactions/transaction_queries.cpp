/*
 * Answers the read side of transactions: lists, single transactions, and a transaction's attached
 * documents. Each transaction row passes through labelled, which adds its category name and colour
 * from a cache that lives for one call, so a category id shared by many rows is looked up once.
 * Document queries first load the transaction through existing, which throws NotFoundError, and
 * then work only from that transaction's document_ids.
 */
#include "application/queries/transactions/transaction_queries.h"

#include <algorithm>
#include <map>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Looks the category id up in seen first. On a miss it calls lookup once and caches the result,
// empty results included, so a category that does not exist is not asked for again within the
// call. An empty lookup function gives no label for any id.
TransactionDTO labelled(BankTransaction t, std::map<std::int64_t, std::optional<CategoryLabel>>& seen,
                        const CategoryLookup& lookup) {
    TransactionDTO dto{std::move(t), std::nullopt, std::nullopt};
    // A transaction without a category keeps both label fields empty and never touches the cache.
    if (!dto.transaction.category_id) return dto;
    const std::int64_t id = *dto.transaction.category_id;
    auto it = seen.find(id);
    if (it == seen.end()) it = seen.emplace(id, lookup ? lookup(id) : std::nullopt).first;
    if (it->second) {
        dto.category_name = it->second->first;
        dto.category_color = it->second->second;
    }
    return dto;
}

}  // namespace

std::vector<TransactionDTO> TransactionQueryHandler::handle(const ListTransactionsQuery& q) {
    const TransactionListFilter filter{q.date_from, q.date_to, q.limit, q.offset};
    // The IBAN takes precedence, and the account number is used only when no IBAN is given. With
    // neither, every transaction within the date range and paging is listed.
    std::vector<BankTransaction> rows = q.bank_account_iban ? transactions_->list_by_bank_account_iban(*q.bank_account_iban, filter)
                                        : q.account_number  ? transactions_->list_by_account(*q.account_number, filter)
                                                            : transactions_->list_all(filter);
    // One cache serves the whole list, so 100 rows sharing 3 categories cost 3 lookups.
    std::map<std::int64_t, std::optional<CategoryLabel>> seen;
    std::vector<TransactionDTO> out;
    out.reserve(rows.size());
    for (auto& t : rows) out.push_back(labelled(std::move(t), seen, categories_));
    return out;
}

TransactionDTO TransactionQueryHandler::handle(const GetTransactionQuery& q) {
    auto t = transactions_->get_by_id(q.transaction_id);
    if (!t) throw NotFoundError(ResourceType::TRANSACTION, static_cast<long long>(q.transaction_id));
    // A fresh cache for a single row, so the category is always looked up anew.
    std::map<std::int64_t, std::optional<CategoryLabel>> seen;
    return labelled(std::move(*t), seen, categories_);
}

BankTransaction TransactionDocumentQueryHandler::existing(std::int64_t transaction_id) {
    auto t = transactions_->get_by_id(transaction_id);
    if (!t) throw NotFoundError(ResourceType::TRANSACTION, static_cast<long long>(transaction_id));
    return std::move(*t);
}

std::vector<Document> TransactionDocumentQueryHandler::list(std::int64_t transaction_id) {
    std::vector<Document> out;
    for (const auto id : existing(transaction_id).document_ids)
        if (auto doc = store_.documents().get_by_id(id)) out.push_back(std::move(*doc));
    return out;
}

std::pair<Document, std::string> TransactionDocumentQueryHandler::download(const TransactionDocumentQuery& q) {
    const auto ids = existing(q.transaction_id).document_ids;
    // A document that exists but is not in this transaction's list gets a NotFoundError whose
    // message names both ids.
    if (std::find(ids.begin(), ids.end(), q.document_id) == ids.end())
        throw NotFoundError::worded(ResourceType::DOCUMENT, std::to_string(q.document_id),
                                    "Document " + std::to_string(q.document_id) + " not attached to transaction " +
                                        std::to_string(q.transaction_id));
    // This can still throw when the attached document's row or its file on disk is gone.
    return store_.retrieve_document(q.document_id);
}

}  // namespace quorvel
