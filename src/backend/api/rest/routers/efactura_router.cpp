#include "api/rest/dependencies/dependencies.h"
#include "api/rest/dependencies/efactura.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/document_responses.h"
#include "api/rest/schemas/efactura_responses.h"

namespace quorvel::http {

// The e-Factura inbox as stored by the synchronisations, the files stored for each message, and
// the client certificates e-Factura calls can present. An unknown message answers 404; other
// failures answer 500 with what went wrong.
void register_efactura_router(Router& router, AppServices&) {
    router.group("/api/efactura")
        .get("/messages", [](RequestContext& ctx) {
            try {
                json list = json::array();
                for (const auto& dto : deps::get_list_efactura_messages_query_handler(ctx.session()).handle({}))
                    list.push_back(dto.to_dict());
                return json{{"messages", list}};
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string("Failed to fetch messages: ") + e.what());
            }
        }, {.response = efactura_message_list_response()})
        .get("/messages/{message_id}/documents", [](RequestContext& ctx) {
            auto handler = deps::get_list_message_documents_query_handler(ctx.session());
            json list = json::array();
            for (const auto& dto : handler.handle({ctx.path_str("message_id")})) list.push_back(dto.to_response());
            return list;
        }, {.errors = ErrorMap{}.map(ErrorKind::InvalidValue, 404), .response = document_list_response()})
        .get("/last-sync", [](RequestContext& ctx) {
            try {
                return deps::get_get_app_state_query_handler(ctx.session()).handle(GetAppStateQuery{}).to_dict();
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string("Failed to get last sync time: ") + e.what());
            }
        }, {.response = last_sync_response()})
        .get("/identities", [](RequestContext&) {
            json list = json::array();
            for (const auto& dto : deps::get_list_certificate_identities_query_handler().handle({}))
                list.push_back(dto.to_dict());
            return json{{"identities", list}};
        }, {.response = certificate_identity_list_response()});
}

}  // namespace quorvel::http
