#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/app_settings_responses.h"

namespace quorvel::http {

void register_app_settings_router(Router& router, AppServices&) {
    router.group("/api/app-settings").get("", [](RequestContext& ctx) {
        return deps::get_get_app_state_query_handler(ctx.session()).handle(GetAppStateQuery{}).to_dict();
    }, {.response = app_state_response()});
}

}  // namespace quorvel::http
