#pragma once

#include <string>

#include "domain/constants/supported_bank.h"

namespace quorvel {

// One of the business's own accounts; the IBAN is its identity.
struct BankAccount {
    std::string account_name;
    std::string bank_name;
    SupportedBank bank_type = SupportedBank::ING;
    std::string iban;
    std::string swift_code;
    std::string currency = "RON";
    bool is_default = false;
    bool is_active = true;
};

}  // namespace quorvel
