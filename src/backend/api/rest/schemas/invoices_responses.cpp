/*
 * Describes invoice answers. Two shared static schemas nest: the line schema is the item type of
 * the detail schema's items array, and the detail schema serves the full invoice both on its own
 * and inside the created answer. The client list uses its own short, flat shape instead.
 */
#include "api/rest/schemas/invoices_responses.h"

namespace quorvel::http {

// Each line carries its quantity, prices, rate and amounts as numbers; no line key is nullable.
const Schema& invoice_line_response_schema() {
    static const Schema schema{
        Field::string("description"), Field::number("quantity"), Field::number("unit_price"),
        Field::string("unit"),        Field::number("vat_rate"), Field::number("subtotal"),
        Field::number("vat_amount"),  Field::number("total"),
    };
    return schema;
}

// Built once on the first call. due_date, storno_of_invoice_number, bank_account_iban and
// efactura_state are the only nullable keys, and tags is an array of text.
const Schema& invoice_detail_response_schema() {
    static const Schema schema{
        Field::integer("id"),
        Field::string("invoice_number"),
        Field::integer("client_id"),
        Field::string("client_name"),
        Field::string("issue_date"),
        Field::string("due_date").allow_null(),
        Field::string("client_currency"),
        Field::string("invoice_currency"),
        Field::number("exchange_rate"),
        Field::number("subtotal"),
        Field::number("total_vat"),
        Field::number("total_amount"),
        Field::string("notes"),
        Field::array("tags", Field::string("")),
        Field::array("items", Field::object("", invoice_line_response_schema())),
        Field::string("invoice_type"),
        Field::string("storno_of_invoice_number").allow_null(),
        Field::string("bank_account_iban").allow_null(),
        Field::string("source"),
        Field::string("efactura_state").allow_null(),
    };
    return schema;
}

// Nests the detail schema under the key invoice, beside the message.
Field invoice_created_response() {
    return Field::object("", Schema{
                                 Field::string("message"),
                                 Field::object("invoice", invoice_detail_response_schema()),
                             });
}

Field invoice_detail_response() { return Field::object("", invoice_detail_response_schema()); }

// Unlike the detail schema, issue_date may be null here, and the entries carry no client keys and
// no lines.
Field client_invoice_list_response() {
    return Field::array("", Field::object("", Schema{
                                                  Field::integer("id"),
                                                  Field::string("invoice_number"),
                                                  Field::string("issue_date").allow_null(),
                                                  Field::number("total_amount"),
                                                  Field::string("invoice_currency"),
                                                  Field::string("invoice_type"),
                                                  Field::string("source"),
                                                  Field::string("efactura_state").allow_null(),
                                              }));
}

Field invoice_updated_response() { return Field::object("", Schema{Field::string("message")}); }

}  // namespace quorvel::http
