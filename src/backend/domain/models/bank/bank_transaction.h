#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "domain/models/bank/statement_fields.h"
#include "domain/models/bank/transaction_invoice_link.h"

namespace quorvel {

// One booked movement on a bank account. Parsers fill the statement fields; the import and
// the store fill the rest. Statement fields do not change once stored.
struct BankTransaction {
    // Computes transaction_hash from the statement fields when none is given; a hash read back
    // from the store is passed in and kept.
    explicit BankTransaction(StatementFields statement, std::string transaction_hash = {});

    std::string account_number;
    std::string processing_date;
    double amount;
    std::string currency;
    std::string transaction_type;
    std::string beneficiary_name;
    std::string beneficiary_address;
    std::string beneficiary_account;
    std::string beneficiary_bank;
    std::string transaction_details;
    double intermediate_balance;
    std::string counterpart_cui;
    std::optional<std::int64_t> id;
    std::string transaction_hash;
    std::string notes;
    std::optional<std::int64_t> category_id;
    std::set<std::string> tags;
    std::vector<std::int64_t> document_ids;
    std::vector<TransactionInvoiceLink> linked_invoices;
    std::optional<std::string> bank_account_iban;
    std::optional<std::int64_t> source_statement_id;
    std::string import_date;
    std::string created_at;
    std::string updated_at;

    // Absent clears the category.
    void categorise(std::optional<std::int64_t> new_category_id) { category_id = new_category_id; }

    StatementFields statement_fields() const;
};

}  // namespace quorvel
