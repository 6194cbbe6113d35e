#pragma once

#include <string>

namespace quorvel {

// What a statement parser reads from one row of a bank statement.
struct StatementFields {
    std::string account_number;
    std::string processing_date;
    double amount = 0.0;
    std::string currency;
    std::string transaction_type;
    std::string beneficiary_name;
    std::string beneficiary_address;
    std::string beneficiary_account;
    std::string beneficiary_bank;
    std::string transaction_details;
    double intermediate_balance = 0.0;
    std::string counterpart_cui;
};

}  // namespace quorvel
