/*
 * Registers four read-only reference-data routes under /api/reference-data. Two are lists:
 * counties and banks, whose handlers take no session. The other two are lookups. The first finds a
 * known business by CUI through the session. The second is a company check whose stored bytes are
 * returned without re-parsing. Each lookup throws HttpError(404) when its handler returns nothing,
 * and its ErrorMap passes that 404 on.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/reference_data_responses.h"

namespace quorvel::http {

// Drop-down data and company lookup by fiscal code. A company the register does not know, or a
// register that cannot be reached, answers 404; the reason is in the log.
void register_reference_data_router(Router& router, AppServices&) {
    router.group("/api/reference-data")
        .get("/romanian-counties", [](RequestContext&) {
            json list = json::array();
            // This handler takes no session, unlike the company lookup.
            for (const auto& dto : deps::get_list_romanian_counties_query_handler().handle({}))
                list.push_back(dto.to_dict());
            return json{{"counties", list}};
        }, {.response = county_list_response()})
        .get("/company/{cui}", [](RequestContext& ctx) {
            const std::string cui = ctx.path_str("cui");
            auto dto = deps::get_get_known_business_query_handler(ctx.session()).handle({cui});
            // An empty result becomes a 404 whose detail echoes the CUI from the path.
            if (!dto) throw HttpError(404, "Company with CUI " + cui + " not found");
            return dto->to_dict();
        }, {.errors = ErrorMap{}.passes_on(404), .response = known_business_response()})
        .get("/company-check/anaf/{cui}", [](RequestContext& ctx) {
            auto record = deps::get_check_company_query_handler().handle({ctx.path_str("cui")});
            if (!record) throw HttpError(404, "Company not found");
            // The bytes are sent unchanged with an application/json content type and are not
            // parsed here.
            return Response::bytes(std::move(*record), "application/json");
        }, {.errors = ErrorMap{}.passes_on(404), .response = company_check_response()})
        .get("/banks", [](RequestContext&) {
            json list = json::array();
            for (const auto& name : deps::get_list_supported_banks_query_handler().handle({}))
                list.push_back(json{{"name", name}});
            return json{{"banks", list}};
        }, {.response = bank_list_response()});
}

}  // namespace quorvel::http
