#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/models/bank_account/bank_account.h"

namespace quorvel {

// Writes are not committed here: the request's session commits them.
class IBankAccountRepository {
public:
    virtual ~IBankAccountRepository() = default;
    virtual BankAccount create(const BankAccount& account) = 0;
    // Default first, then by account name.
    virtual std::vector<BankAccount> get_all(bool active_only = true) = 0;
    // Active or not.
    virtual std::optional<BankAccount> get_by_iban(const std::string& iban) = 0;
    // The active account flagged default, else the oldest active one.
    virtual std::optional<BankAccount> get_default() = 0;
    virtual std::optional<BankAccount> update(const BankAccount& account) = 0;
    // Soft delete; passes the default flag on to the oldest other active account.
    virtual bool remove(const std::string& iban) = 0;
    virtual bool set_default(const std::string& iban) = 0;
};

}  // namespace quorvel
