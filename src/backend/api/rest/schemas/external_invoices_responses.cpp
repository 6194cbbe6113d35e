/*
 * Describes external invoice answers. external_invoice_schema returns a new Schema by value on
 * each call, and the single and list builders each wrap it in an unnamed object.
 */
#include "api/rest/schemas/external_invoices_responses.h"

namespace quorvel::http {
namespace {

// Nine keys, of which id is the only integer and amount the only number; none is nullable.
Schema external_invoice_schema() {
    return Schema{Field::integer("id"),          Field::string("counterpart_name"), Field::string("invoice_number"),
                  Field::string("invoice_date"), Field::string("currency"),         Field::number("amount"),
                  Field::string("description"),  Field::string("created_at"),       Field::string("updated_at")};
}

}  // namespace

Field external_invoice_response() { return Field::object("", external_invoice_schema()); }

Field external_invoice_list_response() { return Field::array("", Field::object("", external_invoice_schema())); }

// A success flag with a message, neither of them nullable.
Field external_invoice_tag_response() {
    return Field::object("", Schema{Field::boolean("success"), Field::string("message")});
}

}  // namespace quorvel::http
