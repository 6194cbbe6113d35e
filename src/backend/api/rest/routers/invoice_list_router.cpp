/*
 * Registers the unified invoice list and the adding and removing of tags under /api/invoices. The
 * list route turns optional query text, tag arrays and dates into a ListAllInvoicesQuery and
 * returns the handler's response. The helpers turn an absent value into nullopt or an empty set,
 * which the query receives as no filter. limit and offset fall back to 100 and 0. The tag routes
 * take a signed invoice id and a tag name from the path.
 */
#include "api/rest/dependencies/invoices.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/unified_invoices_responses.h"

namespace quorvel::http {
namespace {

// "2025-01-15" is midnight of that day; a date-time is taken as given.
std::optional<LocalDateTime> date_param(const json& query, const std::string& name) {
    const json& value = query[name];
    // An absent or non-string value yields nullopt, not an error.
    if (!value.is_string()) return std::nullopt;
    auto date = LocalDateTime::parse(value.get<std::string>());
    // A string that LocalDateTime::parse rejects raises InvalidValueError, which list_errors maps
    // to 400; the message echoes the field name and the text sent.
    if (!date) throw InvalidValueError("Invalid " + name + " format: " + value.get<std::string>());
    return date;
}

std::optional<std::string> text_param(const json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

// Being a set, it collapses duplicates and keeps the names sorted, so ["b","a","a"] becomes {a,
// b}; a non-array value gives an empty set.
std::set<std::string> names_param(const json& value) {
    std::set<std::string> out;
    if (value.is_array())
        for (const auto& v : value) out.insert(v.get<std::string>());
    return out;
}

}  // namespace

// The one list of every invoice the business knows of, and the tags on its rows.
void register_invoice_list_router(Router& router, AppServices&) {
    const ErrorMap list_errors = ErrorMap{}.map(ErrorKind::InvalidValue, 400);
    // Tag routes answer a NotFound failure with 500, not 404.
    const ErrorMap tag_errors = ErrorMap{}.map(ErrorKind::InvalidValue, 400).map(ErrorKind::NotFound, 500);
    router.group("/api/invoices")
        .get("/unified", [](RequestContext& ctx) {
            const json& q = ctx.query();
            ListAllInvoicesQuery query{text_param(q["direction"]), text_param(q["source"]), names_param(q["tags"]),
                                       names_param(q["excluding_tags"]), date_param(q, "date_from"),
                                       date_param(q, "date_to"), q["limit"].get<int>(), q["offset"].get<int>()};
            return deps::get_list_all_invoices_query_handler(ctx.session()).handle(query).to_response();
        }, {.query = {Field::string("direction").optional(), Field::string("source").optional(),
                      Field::array("tags", Field::string("")).optional(),
                      Field::array("excluding_tags", Field::string("")).optional(),
                      Field::string("date_from").optional(), Field::string("date_to").optional(),
                      Field::integer("limit").optional(100), Field::integer("offset").optional(0)},
            .errors = list_errors, .response = invoice_list_response()})
        .post("/{invoice_id:signed}/tags/{tag_name}", [](RequestContext& ctx) {
            const std::string tag = ctx.path_str("tag_name");
            deps::get_invoice_tag_command_handler(ctx.session()).add({ctx.path_int("invoice_id"), tag});
            // The message echoes the tag name exactly as it came in the path.
            return json{{"success", true}, {"message", "Tag '" + tag + "' added successfully"}};
        }, {.errors = tag_errors, .response = invoice_tag_response()})
        .del("/{invoice_id:signed}/tags/{tag_name}", [](RequestContext& ctx) {
            // Returns nothing; the route's status option makes the response a 204.
            deps::get_invoice_tag_command_handler(ctx.session())
                .remove({ctx.path_int("invoice_id"), ctx.path_str("tag_name")});
        }, {.status = 204, .errors = tag_errors});
}

}  // namespace quorvel::http
