/*
 * Describes the unified invoice list body, a page of invoice items with total_count, limit and
 * offset beside it, and the success-and-message body of a tag change.
 */
#include "api/rest/schemas/unified_invoices_responses.h"

namespace quorvel::http {

Field invoice_list_response() {
    // id accepts any JSON type or null, unlike the integer ids further down. The tags array,
    // efactura_overdue and the status, source, direction, record_type and invoice_type texts are
    // always required.
    const Schema item{
        Field::any("id").allow_null(),
        Field::string("invoice_number"),
        Field::integer("counterpart_id"),
        Field::string("counterpart_name"),
        Field::string("counterpart_country").allow_null(),
        Field::string("issue_date"),
        Field::string("due_date"),
        Field::string("invoice_currency"),
        Field::number("total_amount").allow_null(),
        Field::string("status"),
        Field::string("source"),
        Field::string("direction"),
        Field::array("tags", Field::string("")),
        Field::string("efactura_message_id").allow_null(),
        Field::integer("invoice_id").allow_null(),
        Field::string("efactura_message_id_fk").allow_null(),
        Field::integer("external_invoice_id").allow_null(),
        Field::string("record_type"),
        Field::string("invoice_type"),
        Field::boolean("efactura_overdue"),
    };
    // limit and offset echo the page that was asked for, while total_count stands beside them.
    return Field::object("", Schema{Field::array("invoices", Field::object("", item)), Field::integer("total_count"),
                                    Field::integer("limit"), Field::integer("offset")});
}

Field invoice_tag_response() {
    return Field::object("", Schema{Field::boolean("success"), Field::string("message")});
}

}  // namespace quorvel::http
