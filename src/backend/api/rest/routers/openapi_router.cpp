#include "api/rest/framework/openapi.h"
#include "api/rest/main/http_application.h"
#include "api/rest/routers/routers.h"

namespace quorvel::http {

json api_description(const Router& router) {
    return openapi_document(router, ApiInfo{HttpApplication::kTitle, "0.1.0"});
}

// Built at every request from the live route table, so it lists exactly what is served,
// itself included.
void register_openapi_router(Router& router, AppServices&) {
    router.group("/api").get("/openapi.json", [&router](RequestContext&) { return api_description(router); },
                             {.response = Field::any("")});
}

}  // namespace quorvel::http
