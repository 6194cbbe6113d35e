/*
 * Describes the dashboard statistics answer as one unnamed object. top_entities builds the same
 * item shape for both the top_clients and the top_suppliers arrays, so changing it changes both
 * lists.
 */
#include "api/rest/schemas/dashboard_responses.h"

namespace quorvel::http {
namespace {

// Takes the array's name by value and moves it in. Each item carries a name, a total amount, its
// currency and an invoice count, none of them nullable.
Field top_entities(std::string name) {
    return Field::array(std::move(name), Field::object("", Schema{Field::string("name"), Field::number("total_amount"),
                                                                   Field::string("currency"),
                                                                   Field::integer("invoice_count")}));
}

}  // namespace

// Among the overdue invoice items, only total_amount may be null. Of the top-level keys, only
// efactura_sync_warning and last_efactura_sync may be null.
Field dashboard_stats_response() {
    return Field::object(
        "", Schema{Field::string("efactura_sync_warning").allow_null(),
                   Field::integer("working_days_remaining"),
                   Field::number("total_daily_rate_eur"),
                   Field::number("earning_potential_eur"),
                   top_entities("top_clients"),
                   top_entities("top_suppliers"),
                   Field::array("efactura_overdue_invoices",
                                Field::object("", Schema{Field::string("invoice_number"),
                                                         Field::string("counterpart_name"),
                                                         Field::string("issue_date"),
                                                         Field::number("total_amount").allow_null(),
                                                         Field::string("currency")})),
                   Field::string("last_efactura_sync").allow_null(),
                   Field::string("current_month")});
}

}  // namespace quorvel::http
