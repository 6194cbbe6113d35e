#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/efactura_responses.h"

namespace quorvel::http {

// The client certificates e-Factura calls can present. Tokens that cannot be read answer 500
// with the reason.
void register_efactura_router(Router& router, AppServices&) {
    router.group("/api/efactura")
        .get("/identities", [](RequestContext&) {
            json list = json::array();
            for (const auto& dto : deps::get_list_certificate_identities_query_handler().handle({}))
                list.push_back(dto.to_dict());
            return json{{"identities", list}};
        }, {.response = certificate_identity_list_response()});
}

}  // namespace quorvel::http
