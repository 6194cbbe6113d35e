/*
 * Declares the bank-account store over a db::Session that it borrows by reference, so the session
 * must outlive the repository. Accounts are addressed by IBAN, and one of them can be marked as
 * the default. A private query helper takes a condition-and-order clause plus at most one bound
 * text value.
 */
#pragma once

#include "domain/interfaces/i_bank_account_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class BankAccountRepository : public IBankAccountRepository {
public:
    explicit BankAccountRepository(db::Session& session) : session_(session) {}

    BankAccount create(const BankAccount& account) override;
    std::vector<BankAccount> get_all(bool active_only = true) override;
    std::optional<BankAccount> get_by_iban(const std::string& iban) override;
    std::optional<BankAccount> get_default() override;
    std::optional<BankAccount> update(const BankAccount& account) override;
    bool remove(const std::string& iban) override;
    bool set_default(const std::string& iban) override;

private:
    std::vector<BankAccount> query(const std::string& where_and_order, const std::string& bind = {});
    db::Session& session_;
};

}  // namespace quorvel
