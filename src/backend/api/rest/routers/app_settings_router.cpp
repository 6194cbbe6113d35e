#include "adapters/business_registry/business_registry.h"
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/app_settings_responses.h"

namespace quorvel::http {

// Answers without a business database too: the start-up warning is what the user needs then.
void register_app_settings_router(Router& router, AppServices& services) {
    BusinessRegistry& registry = services.registry;  // services itself lives only while routes are made
    router.group("/api/app-settings").get("", [&registry](RequestContext& ctx) {
        json state = deps::has_active_business()
                         ? deps::get_get_app_state_query_handler(ctx.session()).handle(GetAppStateQuery{}).to_dict()
                         : json{{"last_efactura_sync", nullptr}};
        const auto warning = registry.startup_warning();
        state["startup_warning"] = warning ? json(*warning) : json(nullptr);
        return state;
    }, {.response = app_state_response()});
}

}  // namespace quorvel::http
