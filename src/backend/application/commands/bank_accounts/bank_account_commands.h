/*
 * Declares the bank account commands and their handlers for create, update, delete and
 * set-default, each handler owning its own repository. The delete and set-default handlers are
 * written inline and turn a false repository result into NotFoundError for the IBAN. Commands
 * default to RON and to an active account that is not the default.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "application/errors/errors.h"
#include "application/queries/bank_accounts/bank_account_dto.h"
#include "domain/interfaces/i_bank_account_repository.h"

namespace quorvel {

// The bank type as the request names it; anything but a supported bank's value is refused.
SupportedBank parse_supported_bank(const std::string& value);

// swift_code is optional here, whereas the update command takes it as a plain string.
struct CreateBankAccountCommand {
    std::string account_name;
    std::string bank_name;
    std::string bank_type;
    std::string iban;
    std::optional<std::string> swift_code;
    std::string currency = "RON";
    bool is_default = false;
    bool is_active = true;
};

// Fails with InvalidValueError on an unknown bank type or on an IBAN that get_by_iban already
// finds.
class CreateBankAccountCommandHandler {
public:
    explicit CreateBankAccountCommandHandler(std::unique_ptr<IBankAccountRepository> repo) : repo_(std::move(repo)) {}
    BankAccountDTO handle(const CreateBankAccountCommand& c);

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

// The IBAN names the account and never changes; a deleted account counts, so an update with
// is_active true brings it back.
struct UpdateBankAccountCommand {
    std::string iban;
    std::string account_name;
    std::string bank_name;
    std::string bank_type;
    std::string swift_code;
    std::string currency = "RON";
    bool is_default = false;
    bool is_active = true;
};

class UpdateBankAccountCommandHandler {
public:
    explicit UpdateBankAccountCommandHandler(std::unique_ptr<IBankAccountRepository> repo) : repo_(std::move(repo)) {}
    BankAccountDTO handle(const UpdateBankAccountCommand& c);

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

// Only the IBAN is needed; an IBAN that remove does not find is reported as not found.
struct DeleteBankAccountCommand {
    std::string iban;
};

class DeleteBankAccountCommandHandler {
public:
    explicit DeleteBankAccountCommandHandler(std::unique_ptr<IBankAccountRepository> repo) : repo_(std::move(repo)) {}
    void handle(const DeleteBankAccountCommand& c) {
        if (!repo_->remove(c.iban)) throw NotFoundError(ResourceType::BANK_ACCOUNT, c.iban);
    }

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

// A false result from set_default is reported as not found for that IBAN.
struct SetDefaultBankAccountCommand {
    std::string iban;
};

class SetDefaultBankAccountCommandHandler {
public:
    explicit SetDefaultBankAccountCommandHandler(std::unique_ptr<IBankAccountRepository> repo)
        : repo_(std::move(repo)) {}
    void handle(const SetDefaultBankAccountCommand& c) {
        if (!repo_->set_default(c.iban)) throw NotFoundError(ResourceType::BANK_ACCOUNT, c.iban);
    }

private:
    std::unique_ptr<IBankAccountRepository> repo_;
};

}  // namespace quorvel
