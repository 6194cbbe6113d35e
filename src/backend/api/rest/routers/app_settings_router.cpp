#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"

namespace quorvel::http {

void register_app_settings_router(Router& router, AppServices&) {
    router.group("/api/app-settings").get("", [](RequestContext& ctx) {
        return deps::get_get_app_state_query_handler(ctx.session()).handle(GetAppStateQuery{}).to_dict();
    });
}

}  // namespace quorvel::http
