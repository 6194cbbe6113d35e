/*
 * Wraps a BankAccount for output. to_dict writes eight of its fields, and writes the bank type as
 * its text value through supported_bank_value.
 */
#pragma once

#include "common/json.h"
#include "domain/models/bank_account/bank_account.h"

namespace quorvel {

struct BankAccountDTO {
    BankAccount account;

    json to_dict() const {
        return {{"account_name", account.account_name},
                {"bank_name", account.bank_name},
                {"bank_type", std::string(supported_bank_value(account.bank_type))},
                {"iban", account.iban},
                {"swift_code", account.swift_code},
                {"currency", account.currency},
                {"is_default", account.is_default},
                {"is_active", account.is_active}};
    }
};

}  // namespace quorvel
