#include "api/rest/schemas/client_projects_responses.h"

namespace quorvel::http {

const Schema& client_project_response_schema() {
    // Answered projects are stored ones, so the id is always there.
    static const Schema schema{
        Field::integer("id"),        Field::integer("client_id"),
        Field::string("name"),       Field::string("description").allow_null(),
        Field::boolean("is_active"), Field::number("hourly_rate_override").allow_null(),
    };
    return schema;
}

Field client_project_response() { return Field::object("", client_project_response_schema()); }

Field client_project_list_response() { return Field::array("", client_project_response()); }

}  // namespace quorvel::http
