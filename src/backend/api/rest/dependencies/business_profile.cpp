/*
 * Factories for the business-settings and bank-account handlers. Each call creates a fresh
 * repository over the given session and moves its ownership into the returned handler. Handlers
 * built from one session therefore share that session but never share a repository object.
 */
#include "api/rest/dependencies/business_profile.h"

#include "persistence/repositories/bank_accounts/bank_account_repository.h"
#include "persistence/repositories/business_settings/business_settings_repository.h"

namespace quorvel::deps {
namespace {

// The concrete repository is returned as its interface, so handlers depend only on
// IBusinessSettingsRepository.
std::unique_ptr<IBusinessSettingsRepository> settings_repo(db::Session& s) {
    return std::make_unique<BusinessSettingsRepository>(s);
}
std::unique_ptr<IBankAccountRepository> accounts(db::Session& s) { return std::make_unique<BankAccountRepository>(s); }

}  // namespace

GetBusinessSettingsQueryHandler get_get_business_settings_query_handler(db::Session& s) {
    return GetBusinessSettingsQueryHandler(settings_repo(s));
}
UpdateBusinessSettingsCommandHandler get_update_business_settings_command_handler(db::Session& s) {
    return UpdateBusinessSettingsCommandHandler(settings_repo(s));
}
// All six bank-account handlers below take their own repository from accounts(). None needs
// settings or any other store.
CreateBankAccountCommandHandler get_create_bank_account_command_handler(db::Session& s) {
    return CreateBankAccountCommandHandler(accounts(s));
}
UpdateBankAccountCommandHandler get_update_bank_account_command_handler(db::Session& s) {
    return UpdateBankAccountCommandHandler(accounts(s));
}
DeleteBankAccountCommandHandler get_delete_bank_account_command_handler(db::Session& s) {
    return DeleteBankAccountCommandHandler(accounts(s));
}
SetDefaultBankAccountCommandHandler get_set_default_bank_account_command_handler(db::Session& s) {
    return SetDefaultBankAccountCommandHandler(accounts(s));
}
GetBankAccountQueryHandler get_get_bank_account_query_handler(db::Session& s) {
    return GetBankAccountQueryHandler(accounts(s));
}
GetDefaultBankAccountQueryHandler get_get_default_bank_account_query_handler(db::Session& s) {
    return GetDefaultBankAccountQueryHandler(accounts(s));
}
ListBankAccountsQueryHandler get_list_bank_accounts_query_handler(db::Session& s) {
    return ListBankAccountsQueryHandler(accounts(s));
}

}  // namespace quorvel::deps
