/*
 * Describes a transaction category body and a list of them, both from one category schema in which
 * only parent_id may be null.
 */
#include "api/rest/schemas/transaction_categories_responses.h"

namespace quorvel::http {
namespace {

Schema transaction_category_schema() {
    return Schema{Field::integer("id"), Field::string("name"), Field::string("color"),
                  Field::string("description"), Field::integer("parent_id").allow_null()};
}

}  // namespace

Field transaction_category_response() { return Field::object("", transaction_category_schema()); }

Field transaction_category_list_response() {
    return Field::array("", Field::object("", transaction_category_schema()));
}

}  // namespace quorvel::http
