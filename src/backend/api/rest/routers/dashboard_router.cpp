#include "api/rest/dependencies/dashboard.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/dashboard_responses.h"

namespace quorvel::http {

// The start screen's month at a glance. A month outside 1 to 12 answers 500 with the reason.
void register_dashboard_router(Router& router, AppServices&) {
    router.group("/api/dashboard")
        .get("/stats", [](RequestContext& ctx) {
            const json& q = ctx.query();
            GetDashboardStatsQuery query;
            if (q["month"].is_number_integer()) query.month = q["month"].get<int>();
            if (q["year"].is_number_integer()) query.year = q["year"].get<int>();
            return deps::get_dashboard_stats_query_handler(ctx.session()).handle(query).to_dict();
        }, {.query = {Field::integer("month").optional(), Field::integer("year").optional()},
            .response = dashboard_stats_response()});
}

}  // namespace quorvel::http
