/*
 * Registers the invoice series endpoints under /api/invoice-series: list, the default series, one
 * series by id, its next invoice number, create, update and delete. Create and update validate
 * their bodies with kInvoiceSeriesRequest. Its checks trim or bound fields and write the trimmed
 * value back, so handlers see the checked body. Read routes map InvalidValue to 500, while write
 * routes use an ErrorMap with no entries.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/invoice_series_responses.h"
#include "domain/models/invoice_series/invoice_series.h"

namespace quorvel::http {
namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). For example, "ăb" is 3 bytes
// but counts as 2.
size_t char_count(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Lengths are counted as sent, before trimming.
const Schema kInvoiceSeriesRequest{
    Field::string("name").with_check([](json& v) -> std::optional<std::string> {
        // The name is trimmed before the emptiness test, so a name of only spaces fails as "Name
        // is required".
        v = trim(v.get<std::string>());
        if (v.get<std::string>().empty()) return "Name is required";
        return std::nullopt;
    }),
    Field::string("prefix").optional("").with_check([](json& v) -> std::optional<std::string> {
        if (char_count(v.get<std::string>()) > 20) return "Prefix must be 20 characters or less";
        // The trimmed prefix replaces the value sent, so the handler receives it without
        // surrounding spaces.
        v = trim(v.get<std::string>());
        return std::nullopt;
    }),
    Field::string("separator").optional("").with_check([](json& v) -> std::optional<std::string> {
        // The separator is never trimmed, so " - " reaches the handler with its spaces.
        if (char_count(v.get<std::string>()) > 5) return "Separator must be 5 characters or less";
        return std::nullopt;
    }),
    Field::integer("counter").optional(),
    Field::integer("counter_min_length").optional(4).with_check([](json& v) -> std::optional<std::string> {
        const auto n = v.get<long long>();
        // The bounds are inclusive: 1 and 10 pass, 0 and 11 fail. The default of 4 passes.
        if (n < 1 || n > 10) return "Counter minimum length must be between 1 and 10";
        return std::nullopt;
    }),
    Field::string("description").optional(""),
    Field::boolean("is_default").optional(false),
};

// Wraps the list under "invoice_series"; an empty list gives {"invoice_series": []}.
json series_list(const std::vector<InvoiceSeriesDTO>& list) {
    json out = json::array();
    for (const auto& s : list) out.push_back(s.to_dict());
    return {{"invoice_series", out}};
}

}  // namespace

void register_invoice_series_router(Router& router, AppServices&) {
    // Reads answer rule failures as 500; writes as 400.
    const ErrorMap reads = ErrorMap{}.map(ErrorKind::InvalidValue, 500);
    // Default-constructed, with no kinds mapped.
    const ErrorMap writes;

    router.group("/api/invoice-series")
        .get("", [](RequestContext& ctx) {
            // active_only defaults to true, so inactive series are left out unless the caller
            // sends false.
            return series_list(deps::get_list_invoice_series_query_handler(ctx.session())
                                   .handle(ListInvoiceSeriesQuery{ctx.query()["active_only"].get<bool>()}));
        }, {.query = {Field::boolean("active_only").optional(true)},
            .errors = reads,
            .response = invoice_series_list_response()})
        .get("/default", [](RequestContext& ctx) {
            return deps::get_get_default_invoice_series_query_handler(ctx.session())
                .handle(GetDefaultInvoiceSeriesQuery{})
                .to_dict();
        }, {.errors = reads, .response = invoice_series_response()})
        .get("/{series_id:int}", [](RequestContext& ctx) {
            return deps::get_get_invoice_series_query_handler(ctx.session())
                .handle(GetInvoiceSeriesQuery{ctx.path_int("series_id")})
                .to_dict();
        }, {.errors = reads, .response = invoice_series_response()})
        .get("/{series_id:int}/next-invoice-number", [](RequestContext& ctx) {
            return deps::get_get_next_invoice_number_query_handler(ctx.session())
                .handle(GetNextInvoiceNumberQuery{ctx.path_int("series_id")})
                .to_dict();
        }, {.errors = reads, .response = next_invoice_number_response()})
        .post("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            return deps::get_create_invoice_series_command_handler(ctx.session())
                .handle(CreateInvoiceSeriesCommand{b["name"], b["prefix"], b["separator"],
                                                   b["counter_min_length"].get<int>(), b["description"],
                                                   b["is_default"].get<bool>()})
                .to_dict();
        }, {.body = kInvoiceSeriesRequest, .errors = writes, .response = invoice_series_response()})
        .put("/{series_id:int}", [](RequestContext& ctx) {
            const json& b = ctx.body();
            UpdateInvoiceSeriesCommand c;
            c.series_id = ctx.path_int("series_id");
            c.name = b["name"];
            c.prefix = b["prefix"];
            c.separator = b["separator"];
            // counter is set only when the body carries a non-null value; otherwise the command
            // keeps its own default.
            if (!b["counter"].is_null()) c.counter = b["counter"].get<int64_t>();
            c.counter_min_length = b["counter_min_length"].get<int>();
            c.description = b["description"];
            c.is_default = b["is_default"].get<bool>();
            c.is_active = true;  // saving a series brings it back
            // The update uses the same schema as create, so name is required on every update and
            // omitted optional fields come back as their defaults.
            return deps::get_update_invoice_series_command_handler(ctx.session()).handle(c).to_dict();
        }, {.body = kInvoiceSeriesRequest, .errors = writes, .response = invoice_series_response()})
        .del("/{series_id:int}", [](RequestContext& ctx) {
            deps::get_delete_invoice_series_command_handler(ctx.session())
                .handle(DeleteInvoiceSeriesCommand{ctx.path_int("series_id")});
        }, {.errors = writes});
}

}  // namespace quorvel::http
