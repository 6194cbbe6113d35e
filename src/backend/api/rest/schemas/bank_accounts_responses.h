#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// BankAccountResponse: one account; bank_type is the supported bank's value.
const Schema& bank_account_response_schema();

Field bank_account_response();
// {"bank_accounts": [BankAccountResponse]}
Field bank_account_list_response();
// {"bank_account": BankAccountResponse or null}
Field default_bank_account_response();
// {"message": text}
Field bank_account_message_response();

}  // namespace quorvel::http
