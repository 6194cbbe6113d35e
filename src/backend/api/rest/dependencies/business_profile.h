/*
 * Declares the business-profile handler factories. Each builds its handler's repositories over the
 * session passed in.
 */
#pragma once

#include "application/commands/bank_accounts/bank_account_commands.h"
#include "application/commands/business_settings/update_business_settings_command.h"
#include "application/queries/bank_accounts/bank_account_queries.h"
#include "application/queries/business_settings/get_business_settings_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

// The settings query and update handlers each get their own settings repository on that session.
GetBusinessSettingsQueryHandler get_get_business_settings_query_handler(db::Session& session);
UpdateBusinessSettingsCommandHandler get_update_business_settings_command_handler(db::Session& session);

// Bank-account commands and queries all rest on a bank-account repository alone.
CreateBankAccountCommandHandler get_create_bank_account_command_handler(db::Session& session);
UpdateBankAccountCommandHandler get_update_bank_account_command_handler(db::Session& session);
DeleteBankAccountCommandHandler get_delete_bank_account_command_handler(db::Session& session);
SetDefaultBankAccountCommandHandler get_set_default_bank_account_command_handler(db::Session& session);
GetBankAccountQueryHandler get_get_bank_account_query_handler(db::Session& session);
GetDefaultBankAccountQueryHandler get_get_default_bank_account_query_handler(db::Session& session);
ListBankAccountsQueryHandler get_list_bank_accounts_query_handler(db::Session& session);

}  // namespace quorvel::deps
