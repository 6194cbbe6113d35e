/*
 * Declares two repositories that work through one borrowed db::Session. TransactionRepository
 * implements ITransactionRepository. It saves bank transactions one at a time, in batches or from
 * statement rows, and finds them by id or hash. It lists them by account number, by IBAN or all
 * together, and changes their tags, notes, category and invoice links.
 * TransactionDocumentRepository links transactions to stored documents. Each keeps only a
 * reference to the session, so the session must outlive both, and neither class can be
 * copy-assigned.
 */
#pragma once

#include <map>

#include "domain/interfaces/i_transaction_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class TransactionRepository : public ITransactionRepository {
public:
    // The session is held by reference and not owned, so passing one that dies first leaves
    // session_ dangling.
    explicit TransactionRepository(db::Session& session) : session_(session) {}

    std::vector<BankTransaction> save_batch(std::vector<BankTransaction> transactions) override;
    std::int64_t save_statement_rows(const StatementRowsOrigin& origin, const StatementRowsProducer& produce) override;
    BankTransaction save(const BankTransaction& transaction) override;
    std::optional<BankTransaction> get_by_id(std::int64_t id) override;
    std::optional<BankTransaction> get_by_hash(const std::string& hash) override;
    // The `= {}` default applies only to calls made through a TransactionRepository. A call
    // through ITransactionRepository takes the interface's default, because default arguments
    // follow the static type.
    std::vector<BankTransaction> list_by_account(const std::string& account_number,
                                                 const TransactionListFilter& filter = {}) override;
    std::vector<BankTransaction> list_by_bank_account_iban(const std::string& iban,
                                                           const TransactionListFilter& filter = {}) override;
    std::vector<BankTransaction> list_all(const TransactionListFilter& filter = {}) override;
    bool add_tag(std::int64_t transaction_id, const std::string& tag) override;
    bool remove_tag(std::int64_t transaction_id, const std::string& tag) override;
    bool update_notes(std::int64_t transaction_id, const std::string& notes) override;
    bool update_category(std::int64_t transaction_id, std::optional<std::int64_t> category_id) override;
    // Each of the three link targets is optional, so a call may pass any subset of them.
    bool link_invoice(std::int64_t transaction_id, std::optional<std::int64_t> invoice_id,
                      std::optional<std::string> efactura_message_id,
                      std::optional<std::int64_t> external_invoice_id) override;
    bool unlink_invoice_by_id(std::int64_t link_id) override;
    std::vector<TransactionInvoiceLink> list_linked_invoices(std::int64_t transaction_id) override;
    int delete_by_account_and_month(const std::string& iban, const std::string& month_year) override;

private:
    std::optional<std::int64_t> account_id_for(const std::optional<std::string>& iban);
    // Inserts rows and tags without committing; the caller decides.
    std::vector<BankTransaction> insert_all(std::vector<BankTransaction> transactions);
    // The where clause arrives as text with at most one bound value, passed beside the filter.
    std::vector<BankTransaction> list_where(const std::string& where, const std::optional<std::string>& bind,
                                            const TransactionListFilter& filter);
    // Fills tags, documents, links and IBAN for the whole page, one query per kind.
    void load_relations(std::vector<BankTransaction>& page);
    bool transaction_exists(std::int64_t id);

    // This reference member is why the class cannot be copy-assigned, and why copies share the
    // same session.
    db::Session& session_;
};

class TransactionDocumentRepository : public ITransactionDocumentRepository {
public:
    explicit TransactionDocumentRepository(db::Session& session) : session_(session) {}

    // Attaching answers nothing, while detach_document and is_attached answer a bool.
    void attach_document(std::int64_t transaction_id, std::int64_t document_id) override;
    bool detach_document(std::int64_t transaction_id, std::int64_t document_id) override;
    std::vector<std::int64_t> list_document_ids_for_transaction(std::int64_t transaction_id) override;
    std::vector<std::int64_t> list_transactions_for_document(std::int64_t document_id) override;
    bool is_attached(std::int64_t transaction_id, std::int64_t document_id) override;

private:
    db::Session& session_;
};

}  // namespace quorvel
