#include "api/rest/schemas/transactions_responses.h"

namespace quorvel::http {

const Schema& import_result_response_schema() {
    // The account is null when the import was asked without one.
    static const Schema schema{
        Field::integer("total_parsed"),
        Field::integer("new_imported"),
        Field::integer("duplicates_skipped"),
        Field::integer("statement_id"),
        Field::string("statement_filename"),
        Field::string("parser_used"),
        Field::string("bank_account_iban").allow_null(),
    };
    return schema;
}

Field import_result_response() { return Field::object("", import_result_response_schema()); }

}  // namespace quorvel::http
