/*
 * Describes business answers from one shared four-key schema: a single object, a bare top-level
 * array of them, and a nullable single object.
 */
#include "api/rest/schemas/businesses_responses.h"

namespace quorvel::http {

const Schema& business_response_schema() {
    static const Schema schema{
        Field::integer("id"),
        Field::string("name"),
        Field::string("db_path"),
        Field::boolean("is_active"),
    };
    return schema;
}

Field business_response() { return Field::object("", business_response_schema()); }

Field business_list_response() { return Field::array("", business_response()); }

// Here the top-level value itself is nullable, not a key inside it.
Field active_business_response() { return business_response().allow_null(); }

}  // namespace quorvel::http
