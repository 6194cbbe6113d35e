/*
 * Registers the REST routes for clients: list with an optional active filter, text search, get,
 * create, full replace and delete. It then mounts the client document routes on the same group.
 * kClientRequest supplies a default for every optional field, so create and update read the body
 * without checks. optional_fields maps the free-text fields and custom_fields into
 * Client::Optional. The routes in this file share one error map, where a refused value answers
 * 500.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/client_documents_routes.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/clients_responses.h"

namespace quorvel::http {
namespace {

std::optional<std::string> text_field(const json& body, const char* key) {
    const json& v = body.at(key);
    // Any non-string gives nullopt. Because the schema defaults these fields to "", a left-out
    // field such as city arrives as an empty string, not as nullopt.
    return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
}

CustomFields custom_fields_of(const json& body) {
    CustomFields fields;
    // The keys are kept in body order. get<std::string> relies on the schema check that every
    // value is text.
    for (const auto& [key, value] : body.at("custom_fields").items()) fields.emplace_back(key, value.get<std::string>());
    return fields;
}

Client::Optional optional_fields(const json& b) {
    Client::Optional o;
    o.description = text_field(b, "description");
    o.country = text_field(b, "country");
    o.state = text_field(b, "state");
    o.county = text_field(b, "county");
    o.region = text_field(b, "region");
    o.city = text_field(b, "city");
    o.contact_person = text_field(b, "contact_person");
    o.email = text_field(b, "email");
    o.phone = text_field(b, "phone");
    o.notes = text_field(b, "notes");
    o.background_color = text_field(b, "background_color");
    o.accent_color = text_field(b, "accent_color");
    o.custom_fields = custom_fields_of(b);
    return o;
}

// Any object: its keys are the user's own, so no schema lists them.
Field custom_fields_field() {
    // Declared as any field, then typed as an object. The framework then requires an object
    // without listing its keys.
    Field f = Field::any("custom_fields");
    f.type = FieldType::Object;
    return f;
}

// Optional text that defaults to the empty string.
Field text_or_empty(const char* name) { return Field::string(name).optional(""); }

std::optional<std::string> fits_int32(json& v) {
    const auto n = v.get<long long>();
    // Allows the full signed 32-bit range, negatives included. For example, -5 passes and
    // 3000000000 fails, so the later get<int> cannot overflow.
    if (n < INT32_MIN || n > INT32_MAX) return "number of days out of range";
    return std::nullopt;
}

const Schema kClientRequest{
    Field::string("name"),
    text_or_empty("description"),
    Field::string("address"),
    text_or_empty("country"),
    text_or_empty("county"),
    text_or_empty("state"),
    text_or_empty("region"),
    text_or_empty("city"),
    text_or_empty("contact_person"),
    text_or_empty("email"),
    text_or_empty("phone"),
    Field::number("hourly_rate").optional(0.0),
    Field::string("currency").optional("RON"),
    Field::integer("payment_due_days").optional(30).with_check(fits_int32),
    text_or_empty("notes"),
    Field::string("background_color").optional("#f8f9fa"),
    Field::string("accent_color").optional("#007bff"),
    custom_fields_field().optional(json::object()).with_check([](json& v) -> std::optional<std::string> {
        // The first non-text value stops the check, e.g. {"vat": 19} is refused with "custom field
        // 'vat' must be text".
        for (const auto& [key, value] : v.items())
            if (!value.is_string()) return "custom field '" + key + "' must be text";
        return std::nullopt;
    }),
};

}  // namespace

void register_clients_router(Router& router, AppServices&) {
    // Every failure other than a missing client answers 500, rule checks included.
    const ErrorMap errors = ErrorMap{}.map(ErrorKind::InvalidValue, 500);

    auto group = router.group("/api/clients");
    group
        .get("", [](RequestContext& ctx) {
            const json& active = ctx.query()["active"];
            // There are three cases: no active parameter lists all clients, true lists active
            // clients, and false lists inactive ones.
            ListClientsQuery q{active.is_null() ? std::nullopt : std::optional<bool>(active.get<bool>())};
            // The handler already produces JSON bytes, so they are sent as the body unchanged,
            // with the content type set here.
            return Response::bytes(deps::get_list_clients_query_handler(ctx.session()).handle_as_json(q),
                                   "application/json");
        }, {.query = {Field::boolean("active").optional()}, .errors = errors, .response = client_list_response()})
        .get("/search", [](RequestContext& ctx) {
            // q is required by the query schema, so the search text is always present.
            SearchClientsQuery q{ctx.query()["q"].get<std::string>()};
            return Response::bytes(deps::get_search_clients_query_handler(ctx.session()).handle_as_json(q),
                                   "application/json");
        }, {.query = {Field::string("q")}, .errors = errors, .response = client_list_response()})
        .get("/{client_id:int}", [](RequestContext& ctx) {
            return deps::get_get_client_query_handler(ctx.session()).handle({ctx.path_int("client_id")}).to_dict();
        }, {.errors = errors, .response = client_response()})
        .post("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // Without a body value, hourly_rate falls back to 0.0, currency to "RON" and
            // payment_due_days to 30.
            CreateClientCommand cmd{b["name"].get<std::string>(), b["address"].get<std::string>(),
                                    b["hourly_rate"].get<double>(), b["currency"].get<std::string>(),
                                    b["payment_due_days"].get<int>(), optional_fields(b)};
            return deps::get_create_client_command_handler(ctx.session()).handle(cmd).to_dict();
        }, {.body = kClientRequest, .errors = errors, .response = client_response()})
        .put("/{client_id:int}", [](RequestContext& ctx) {
            // The whole client is replaced: fields left out take their defaults.
            const json& b = ctx.body();
            UpdateClientCommand cmd;
            cmd.client_id = ctx.path_int("client_id");
            cmd.name = b["name"].get<std::string>();
            cmd.address = b["address"].get<std::string>();
            cmd.hourly_rate = b["hourly_rate"].get<double>();
            cmd.currency = b["currency"].get<std::string>();
            cmd.payment_due_days = b["payment_due_days"].get<int>();
            // The optional fields are rebuilt from the body as well, so any left out are reset to
            // their defaults.
            cmd.optional = optional_fields(b);
            return deps::get_update_client_command_handler(ctx.session()).handle(cmd).to_dict();
        }, {.body = kClientRequest, .errors = errors, .response = client_response()})
        .del("/{client_id:int}", [](RequestContext& ctx) {
            deps::get_delete_client_command_handler(ctx.session()).handle({ctx.path_int("client_id")});
        }, {.errors = errors});
    // Mounted on the same "/api/clients" group as the routes above.
    add_client_document_routes(group);
}

}  // namespace quorvel::http
