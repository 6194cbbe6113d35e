/*
 * Registers CRUD routes and tag add/remove routes for external invoices under
 * "/api/external-invoices". The request schema checks the currency and amount, and upper-cases the
 * currency in place. invoice_date turns the date text into a LocalDateTime and throws
 * InvalidValueError on bad text. The shared error map sends InvalidValue to 400 and NotFound to
 * 404. The list route uses optional text and date filters. A date filter that cannot be parsed
 * throws a plain runtime_error.
 */
#include "api/rest/dependencies/external_invoices.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/external_invoices_responses.h"
#include "domain/services/text_rules.h"

namespace quorvel::http {
namespace {

const Schema kExternalInvoiceRequest{
    Field::string("counterpart_name"),
    Field::string("invoice_number"),
    Field::string("invoice_date"),
    Field::string("currency").with_check([](json& v) -> std::optional<std::string> {
        // Three or four characters are accepted, counted as UTF-8 characters.
        const auto n = utf8_length(v.get<std::string>());
        if (n != 3 && n != 4) return "Invalid currency code";
        // Rewrites the value it checks to upper case, e.g. "eur" becomes "EUR".
        v = to_upper_ascii(v.get<std::string>());
        return std::nullopt;
    }),
    Field::number("amount").with_check([](json& v) -> std::optional<std::string> {
        // The negated comparison also refuses NaN.
        if (!(v.get<double>() > 0)) return "Amount must be greater than 0";
        return std::nullopt;
    }),
    Field::string("description").optional(""),
};

// "2024-11-15" is midnight of that day.
LocalDateTime invoice_date(const json& value) {
    auto date = LocalDateTime::parse(value.get<std::string>());
    // With the route's error map, this InvalidValueError answers 400.
    if (!date) throw InvalidValueError("Invalid invoice_date: '" + value.get<std::string>() + "'");
    return *date;
}

std::optional<LocalDateTime> date_filter(const json& value) {
    // A missing or non-string filter means no bound on that side.
    if (!value.is_string()) return std::nullopt;
    auto date = LocalDateTime::parse(value.get<std::string>());
    // Throws a plain runtime_error rather than InvalidValueError, and this list route has no error
    // map of its own.
    if (!date) throw std::runtime_error("Invalid isoformat string: '" + value.get<std::string>() + "'");
    return date;
}

std::optional<std::string> text_filter(const json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

}  // namespace

// Invoices from suppliers outside e-Factura. Each write is committed before the answer.
void register_external_invoices_router(Router& router, AppServices&) {
    // Shared by every route below except the list route.
    const ErrorMap errors = ErrorMap{}.map(ErrorKind::InvalidValue, 400).map(ErrorKind::NotFound, 404);
    router.group("/api/external-invoices")
        .get("", [](RequestContext& ctx) {
            const json& q = ctx.query();
            ListExternalInvoicesQuery query{text_filter(q["counterpart_name"]), text_filter(q["currency"]),
                                            date_filter(q["date_from"]), date_filter(q["date_to"])};
            json list = json::array();
            for (const auto& dto : deps::get_external_invoice_query_handler(ctx.session()).handle(query))
                list.push_back(dto.to_response());
            return list;
        }, {.query = {Field::string("counterpart_name").optional(), Field::string("currency").optional(),
                      Field::string("date_from").optional(), Field::string("date_to").optional()},
            .response = external_invoice_list_response()})
        .get("/{invoice_id:int}", [](RequestContext& ctx) {
            return deps::get_external_invoice_query_handler(ctx.session())
                .handle(GetExternalInvoiceQuery{ctx.path_int("invoice_id")})
                .to_response();
        }, {.errors = errors, .response = external_invoice_response()})
        .post("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // The json values are converted to the command's field types as they are passed in,
            // apart from amount, which is read as a double.
            CreateExternalInvoiceCommand c{b["counterpart_name"], b["invoice_number"], invoice_date(b["invoice_date"]),
                                           b["currency"], b["amount"].get<double>(), b["description"]};
            return deps::get_create_external_invoice_command_handler(ctx.session()).handle(c).to_response();
        }, {.body = kExternalInvoiceRequest, .status = 201, .errors = errors, .response = external_invoice_response()})
        .put("/{invoice_id:int}", [](RequestContext& ctx) {
            const json& b = ctx.body();
            UpdateExternalInvoiceCommand c{ctx.path_int("invoice_id"), b["counterpart_name"].get<std::string>(),
                                           b["invoice_number"].get<std::string>(), invoice_date(b["invoice_date"]),
                                           b["currency"].get<std::string>(), b["amount"].get<double>(),
                                           b["description"].get<std::string>()};
            return deps::get_update_external_invoice_command_handler(ctx.session()).handle(c).to_response();
        }, {.body = kExternalInvoiceRequest, .errors = errors, .response = external_invoice_response()})
        .del("/{invoice_id:int}", [](RequestContext& ctx) {
            // Deletion answers 204 with no body.
            deps::get_delete_external_invoice_command_handler(ctx.session()).handle({ctx.path_int("invoice_id")});
        }, {.status = 204, .errors = errors})
        .post("/{invoice_id:int}/tags/{tag_name}", [](RequestContext& ctx) {
            const std::string tag = ctx.path_str("tag_name");
            // The tag name is taken as written in the path, and the same text appears in the
            // confirmation message.
            deps::get_external_invoice_tag_command_handler(ctx.session()).add({ctx.path_int("invoice_id"), tag});
            return json{{"success", true}, {"message", "Tag '" + tag + "' added successfully"}};
        }, {.errors = errors, .response = external_invoice_tag_response()})
        .del("/{invoice_id:int}/tags/{tag_name}", [](RequestContext& ctx) {
            deps::get_external_invoice_tag_command_handler(ctx.session())
                .remove({ctx.path_int("invoice_id"), ctx.path_str("tag_name")});
        }, {.status = 204, .errors = errors});
}

}  // namespace quorvel::http
