/*
 * Describes client answers from one shared twenty-key schema. custom_fields is typed as an object
 * but lists no keys, so keys chosen by the user are not named anywhere.
 */
#include "api/rest/schemas/clients_responses.h"

namespace quorvel::http {
namespace {

// The keys are the user's own, so no schema lists them; every value is text.
Field custom_fields() {
    // Starts from an any field and changes only its type to Object, attaching no child schema.
    Field f = Field::any("custom_fields");
    f.type = FieldType::Object;
    return f;
}

}  // namespace

const Schema& client_response_schema() {
    static const Schema schema{
        Field::integer("id"),
        Field::string("name"),
        Field::string("description"),
        Field::string("address"),
        Field::string("country"),
        Field::string("state"),
        Field::string("county"),
        Field::string("region"),
        Field::string("city"),
        Field::string("contact_person"),
        Field::string("email"),
        Field::string("phone"),
        Field::number("hourly_rate"),
        Field::string("currency"),
        Field::integer("payment_due_days"),
        Field::string("notes"),
        Field::string("background_color"),
        Field::string("accent_color"),
        custom_fields(),
        Field::boolean("is_active"),
    };
    return schema;
}

Field client_response() { return Field::object("", client_response_schema()); }

Field client_list_response() {
    // Wraps the schema in a fresh unnamed object instead of calling client_response; the item
    // shape is the same either way.
    return Field::object("", Schema{Field::array("clients", Field::object("", client_response_schema()))});
}

}  // namespace quorvel::http
