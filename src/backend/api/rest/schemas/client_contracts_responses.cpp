/*
 * Describes contract answers from one shared ten-key schema, used alone or as the item of the
 * contracts array that sits beside a total count.
 */
#include "api/rest/schemas/client_contracts_responses.h"

namespace quorvel::http {

// A function-local static, built once and shared by reference with client_contract_response and,
// through it, with the list answer.
const Schema& client_contract_response_schema() {
    // Answered contracts are stored ones, so the id is always there.
    static const Schema schema{
        Field::integer("id"),
        Field::integer("client_id"),
        Field::string("name"),
        Field::string("description").allow_null(),
        Field::string("start_date"),
        Field::string("end_date").allow_null(),
        Field::number("hourly_rate"),
        Field::string("currency"),
        Field::integer("payment_due_days"),
        Field::string("status"),
    };
    return schema;
}

Field client_contract_response() { return Field::object("", client_contract_response_schema()); }

// total_count sits beside the array rather than in each item. Within each contract, description
// and end_date are the only nullable keys.
Field client_contract_list_response() {
    return Field::object("", Schema{
                                 Field::array("contracts", client_contract_response()),
                                 Field::integer("total_count"),
                             });
}

}  // namespace quorvel::http
