/*
 * Describes invoice series answers from one shared nine-key schema, wrapped as a single object or
 * inside the invoice_series array, plus a preview of the next number.
 */
#include "api/rest/schemas/invoice_series_responses.h"

namespace quorvel::http {

// Built once and shared by reference. counter and counter_min_length are integers, and no key is
// nullable.
const Schema& invoice_series_response_schema() {
    static const Schema schema{
        Field::integer("id"),
        Field::string("name"),
        Field::string("prefix"),
        Field::string("separator"),
        Field::integer("counter"),
        Field::integer("counter_min_length"),
        Field::string("description"),
        Field::boolean("is_default"),
        Field::boolean("is_active"),
    };
    return schema;
}

Field invoice_series_response() { return Field::object("", invoice_series_response_schema()); }

Field invoice_series_list_response() {
    return Field::object("", Schema{Field::array("invoice_series", invoice_series_response())});
}

// A separate flat object that is not built from the series schema; it names the series by id and
// by name, beside the number.
Field next_invoice_number_response() {
    return Field::object("", Schema{
                                 Field::string("invoice_number"),
                                 Field::integer("series_id"),
                                 Field::string("series_name"),
                             });
}

}  // namespace quorvel::http
