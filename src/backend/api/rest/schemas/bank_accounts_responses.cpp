/*
 * Describes bank account answers. One shared schema of eight account keys backs the single, list
 * and default forms, so a key added there shows up in all three.
 */
#include "api/rest/schemas/bank_accounts_responses.h"

namespace quorvel::http {

// A function-local static, built once on the first call and returned by reference, so every caller
// shares the same instance for the program's life.
const Schema& bank_account_response_schema() {
    static const Schema schema{
        Field::string("account_name"),
        Field::string("bank_name"),
        Field::string("bank_type"),
        Field::string("iban"),
        Field::string("swift_code"),
        Field::string("currency"),
        Field::boolean("is_default"),
        Field::boolean("is_active"),
    };
    return schema;
}

Field bank_account_response() { return Field::object("", bank_account_response_schema()); }

Field bank_account_list_response() {
    return Field::object("", Schema{Field::array("bank_accounts", bank_account_response())});
}

// Reuses the schema rather than bank_account_response because the object here needs the name
// bank_account; allow_null lets the whole object be null.
Field default_bank_account_response() {
    return Field::object("", Schema{Field::object("bank_account", bank_account_response_schema()).allow_null()});
}

Field bank_account_message_response() { return Field::object("", Schema{Field::string("message")}); }

}  // namespace quorvel::http
