/*
 * Three read handlers over the bank account repository, each owning its own repository. One finds
 * a single account by IBAN, one returns the default account when there is one, and one lists the
 * accounts. Each wraps what it gets in BankAccountDTO.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "application/errors/errors.h"
#include "application/queries/bank_accounts/bank_account_dto.h"
#include "domain/interfaces/i_bank_account_repository.h"

namespace quorvel {

struct GetBankAccountQuery {
    std::string iban;
};

// Missing and deleted accounts are both "not found".
class GetBankAccountQueryHandler {
public:
    explicit GetBankAccountQueryHandler(std::unique_ptr<IBankAccountRepository> repo) : repo_(std::move(repo)) {}
    BankAccountDTO handle(const GetBankAccountQuery& q) {
        auto account = repo_->get_by_iban(q.iban);
        // Both cases give the same error, "Bank account '<iban>' not found", so a caller cannot
        // tell them apart.
        if (!account || !account->is_active) throw NotFoundError(ResourceType::BANK_ACCOUNT, q.iban);
        return BankAccountDTO{*account};
    }

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

struct GetDefaultBankAccountQuery {};

class GetDefaultBankAccountQueryHandler {
public:
    explicit GetDefaultBankAccountQueryHandler(std::unique_ptr<IBankAccountRepository> repo) : repo_(std::move(repo)) {}
    std::optional<BankAccountDTO> handle(const GetDefaultBankAccountQuery&) {
        auto account = repo_->get_default();
        // Having no default account is not an error: the caller gets an empty optional.
        if (!account) return std::nullopt;
        return BankAccountDTO{*account};
    }

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

struct ListBankAccountsQuery {};

class ListBankAccountsQueryHandler {
public:
    explicit ListBankAccountsQueryHandler(std::unique_ptr<IBankAccountRepository> repo) : repo_(std::move(repo)) {}
    std::vector<BankAccountDTO> handle(const ListBankAccountsQuery&) {
        std::vector<BankAccountDTO> out;
        // The flag passed to get_all is fixed as true. Accounts are moved into DTOs in the order
        // the repository returns them.
        for (auto& a : repo_->get_all(true)) out.push_back(BankAccountDTO{std::move(a)});
        return out;
    }

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

}  // namespace quorvel
