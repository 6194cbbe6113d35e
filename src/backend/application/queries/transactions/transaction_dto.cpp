/*
 * Writes bank transactions and their invoice links as JSON answers, with every absent optional
 * written as null. A transaction's category name and color come from the DTO alongside it; the
 * transaction itself carries only the category id.
 */
#include "application/queries/transactions/transaction_dto.h"

namespace quorvel {
namespace {

template <typename T>
json or_null(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

}  // namespace

// Each of the three reference fields is null when absent, so a link answers with all five keys.
json link_response(const TransactionInvoiceLink& link) {
    return {{"id", link.id},
            {"transaction_id", link.transaction_id},
            {"invoice_id", or_null(link.invoice_id)},
            {"efactura_message_id", or_null(link.efactura_message_id)},
            {"external_invoice_id", or_null(link.external_invoice_id)}};
}

json TransactionDTO::to_response() const {
    const BankTransaction& t = transaction;
    json links = json::array();
    // Links are written in the transaction's order. No links gives an empty array, not null.
    for (const auto& link : t.linked_invoices) links.push_back(link_response(link));
    // A transaction without an id answers with id 0.
    return {{"id", t.id.value_or(0)},
            {"transaction_hash", t.transaction_hash},
            {"account_number", t.account_number},
            {"processing_date", t.processing_date},
            {"amount", t.amount},
            {"currency", t.currency},
            {"transaction_type", t.transaction_type},
            {"beneficiary_name", t.beneficiary_name},
            {"beneficiary_address", t.beneficiary_address},
            {"beneficiary_account", t.beneficiary_account},
            {"beneficiary_bank", t.beneficiary_bank},
            {"counterpart_cui", t.counterpart_cui},
            {"transaction_details", t.transaction_details},
            {"intermediate_balance", t.intermediate_balance},
            {"notes", t.notes},
            {"category_id", or_null(t.category_id)},
            {"category_name", or_null(category_name)},
            {"category_color", or_null(category_color)},
            {"tags", t.tags},
            {"document_ids", t.document_ids},
            {"linked_invoices", links},
            {"bank_account_iban", or_null(t.bank_account_iban)},
            {"source_statement_id", or_null(t.source_statement_id)},
            {"import_date", t.import_date},
            {"created_at", t.created_at},
            {"updated_at", t.updated_at}};
}

}  // namespace quorvel
