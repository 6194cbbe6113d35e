#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/bank/bank_transaction.h"
#include "domain/models/bank/statement_fields_view.h"
#include "domain/models/bank/transaction_invoice_link.h"

namespace quorvel {

// Inclusive text bounds on processing_date; newest first, then offset and limit.
struct TransactionListFilter {
    std::optional<std::string> date_from;
    std::optional<std::string> date_to;
    int limit = 100;
    int offset = 0;
};

// What every row imported from one statement file shares.
struct StatementRowsOrigin {
    std::optional<std::string> bank_account_iban;
    std::optional<std::int64_t> source_statement_id;
    std::string import_date;  // empty: the time of storing
};

// Hands a statement's rows to the sink it is given, one at a time.
using StatementRowsProducer = std::function<void(const StatementRowSink&)>;

class ITransactionRepository {
public:
    virtual ~ITransactionRepository() = default;
    // All or nothing, committed at once; no duplicate check.
    virtual std::vector<BankTransaction> save_batch(std::vector<BankTransaction> transactions) = 0;
    // Stores each row as produce hands it over, as save_batch would store it (hash computed from
    // the row, no tags or notes), without keeping the rows: all or nothing, committed at once
    // when there was any. An exception from produce leaves none of the rows and goes out as it
    // is. Returns how many rows were stored.
    virtual std::int64_t save_statement_rows(const StatementRowsOrigin& origin,
                                             const StatementRowsProducer& produce) = 0;
    // Returns the stored transaction of the same hash instead of inserting a second one.
    virtual BankTransaction save(const BankTransaction& transaction) = 0;
    virtual std::optional<BankTransaction> get_by_id(std::int64_t id) = 0;
    virtual std::optional<BankTransaction> get_by_hash(const std::string& hash) = 0;
    virtual std::vector<BankTransaction> list_by_account(const std::string& account_number,
                                                         const TransactionListFilter& filter = {}) = 0;
    virtual std::vector<BankTransaction> list_by_bank_account_iban(const std::string& iban,
                                                                   const TransactionListFilter& filter = {}) = 0;
    virtual std::vector<BankTransaction> list_all(const TransactionListFilter& filter = {}) = 0;
    virtual bool add_tag(std::int64_t transaction_id, const std::string& tag) = 0;
    virtual bool remove_tag(std::int64_t transaction_id, const std::string& tag) = 0;
    virtual bool update_notes(std::int64_t transaction_id, const std::string& notes) = 0;
    virtual bool update_category(std::int64_t transaction_id, std::optional<std::int64_t> category_id) = 0;
    virtual bool link_invoice(std::int64_t transaction_id, std::optional<std::int64_t> invoice_id,
                              std::optional<std::string> efactura_message_id,
                              std::optional<std::int64_t> external_invoice_id) = 0;
    virtual bool unlink_invoice_by_id(std::int64_t link_id) = 0;
    virtual std::vector<TransactionInvoiceLink> list_linked_invoices(std::int64_t transaction_id) = 0;
    // Not committed here; the request's commit makes it durable.
    virtual int delete_by_account_and_month(const std::string& iban, const std::string& month_year) = 0;
};

// Links between transactions and stored documents; writes go with the request's commit.
class ITransactionDocumentRepository {
public:
    virtual ~ITransactionDocumentRepository() = default;
    virtual void attach_document(std::int64_t transaction_id, std::int64_t document_id) = 0;
    virtual bool detach_document(std::int64_t transaction_id, std::int64_t document_id) = 0;
    virtual std::vector<std::int64_t> list_document_ids_for_transaction(std::int64_t transaction_id) = 0;
    virtual std::vector<std::int64_t> list_transactions_for_document(std::int64_t document_id) = 0;
    virtual bool is_attached(std::int64_t transaction_id, std::int64_t document_id) = 0;
};

}  // namespace quorvel
