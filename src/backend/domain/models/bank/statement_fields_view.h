/*
 * Carries a statement row as string views, so a parser can hand rows to a StatementRowSink without
 * building a string per field. A view made from a StatementFields borrows that object's strings.
 * to_fields copies every piece into owning strings, and a sink that keeps a row past its call must
 * copy it this way, since the views point into buffers the parser owns.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "domain/models/bank/statement_fields.h"

namespace quorvel {

// The same row as views into the parser's buffers: valid only while the parser hands it over.
struct StatementFieldsView {
    std::string_view account_number;
    std::string_view processing_date;
    // The two amounts are held by value, so unlike the text fields they stay valid after the sink
    // returns.
    double amount = 0.0;
    std::string_view currency;
    std::string_view transaction_type;
    std::string_view beneficiary_name;
    std::string_view beneficiary_address;
    std::string_view beneficiary_account;
    std::string_view beneficiary_bank;
    std::string_view transaction_details;
    double intermediate_balance = 0.0;
    std::string_view counterpart_cui;

    StatementFieldsView() = default;
    // The source object must outlive the view and stay unchanged while the view is read, since
    // every text field points into its strings.
    explicit StatementFieldsView(const StatementFields& f)
        : account_number(f.account_number),
          processing_date(f.processing_date),
          amount(f.amount),
          currency(f.currency),
          transaction_type(f.transaction_type),
          beneficiary_name(f.beneficiary_name),
          beneficiary_address(f.beneficiary_address),
          beneficiary_account(f.beneficiary_account),
          beneficiary_bank(f.beneficiary_bank),
          transaction_details(f.transaction_details),
          intermediate_balance(f.intermediate_balance),
          counterpart_cui(f.counterpart_cui) {}

    // Each field is copied, so the result owns its text and outlives the parser's buffers; an
    // empty view gives empty strings and zero amounts.
    StatementFields to_fields() const {
        return StatementFields{
            .account_number = std::string(account_number),
            .processing_date = std::string(processing_date),
            .amount = amount,
            .currency = std::string(currency),
            .transaction_type = std::string(transaction_type),
            .beneficiary_name = std::string(beneficiary_name),
            .beneficiary_address = std::string(beneficiary_address),
            .beneficiary_account = std::string(beneficiary_account),
            .beneficiary_bank = std::string(beneficiary_bank),
            .transaction_details = std::string(transaction_details),
            .intermediate_balance = intermediate_balance,
            .counterpart_cui = std::string(counterpart_cui),
        };
    }
};

// Takes the rows of a statement one at a time, in file order.
using StatementRowSink = std::function<void(const StatementFieldsView&)>;

}  // namespace quorvel
