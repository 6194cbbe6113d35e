/*
 * Moves a parsed statement row into a BankTransaction and copies its statement fields back out.
 * When the caller passes no hash, the constructor derives one from the row; a hash read back from
 * the store is kept as given.
 */
#include "domain/models/bank/bank_transaction.h"

#include <utility>

#include "domain/models/bank/transaction_hash.h"

namespace quorvel {

BankTransaction::BankTransaction(StatementFields statement, std::string hash)
    : account_number(std::move(statement.account_number)),
      processing_date(std::move(statement.processing_date)),
      amount(statement.amount),
      currency(std::move(statement.currency)),
      transaction_type(std::move(statement.transaction_type)),
      beneficiary_name(std::move(statement.beneficiary_name)),
      beneficiary_address(std::move(statement.beneficiary_address)),
      beneficiary_account(std::move(statement.beneficiary_account)),
      beneficiary_bank(std::move(statement.beneficiary_bank)),
      transaction_details(std::move(statement.transaction_details)),
      intermediate_balance(statement.intermediate_balance),
      counterpart_cui(std::move(statement.counterpart_cui)),
      transaction_hash(std::move(hash)) {
    // Reads the members, not statement, whose strings were moved out above. Only account number,
    // date, amount and details take part, so rows that differ only in currency or beneficiary get
    // the same hash.
    if (transaction_hash.empty()) {
        transaction_hash =
            quorvel::transaction_hash(account_number, processing_date, amount, transaction_details);
    }
}

// Returns the twelve statement fields only; building a BankTransaction from them with no hash
// recomputes the same hash.
StatementFields BankTransaction::statement_fields() const {
    return StatementFields{
        .account_number = account_number,
        .processing_date = processing_date,
        .amount = amount,
        .currency = currency,
        .transaction_type = transaction_type,
        .beneficiary_name = beneficiary_name,
        .beneficiary_address = beneficiary_address,
        .beneficiary_account = beneficiary_account,
        .beneficiary_bank = beneficiary_bank,
        .transaction_details = transaction_details,
        .intermediate_balance = intermediate_balance,
        .counterpart_cui = counterpart_cui,
    };
}

}  // namespace quorvel
