#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/reference_data_responses.h"

namespace quorvel::http {

// The day's BNR rates as RON per unit. A page that cannot be fetched or read answers 500 with the
// reason; a page without the rates panel answers no rates.
void register_exchange_rates_router(Router& router, AppServices&) {
    router.group("/api/exchange_rates")
        .get("", [](RequestContext& ctx) {
            GetExchangeRatesQuery query{ctx.query()["currency"].get<std::string>()};
            return deps::get_get_exchange_rates_query_handler().handle(query).to_dict();
        }, {.query = {Field::string("currency").optional("RON")}, .response = exchange_rates_response()});
}

}  // namespace quorvel::http
