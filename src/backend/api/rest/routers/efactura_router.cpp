/*
 * Registers the "/api/efactura" routes: the stored messages, each message's documents, the last
 * sync state, the certificate identities, and a sync run. Most handlers wrap any exception in a
 * runtime_error whose text adds a prefix describing the step. The sync handler reads a Firebase
 * token from the shared cloud account. It uses the certificate label only when no token is
 * available.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/dependencies/efactura.h"
#include "application/commands/cloud_auth/cloud_account.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/document_responses.h"
#include "api/rest/schemas/efactura_responses.h"

namespace quorvel::http {

// The e-Factura inbox: its synchronisation, the stored messages and each one's files, and the
// client certificates e-Factura calls can present. An unknown message answers 404; other failures
// answer 500 with what went wrong.
void register_efactura_router(Router& router, AppServices& services) {
    router.group("/api/efactura")
        .get("/messages", [](RequestContext& ctx) {
            try {
                json list = json::array();
                for (const auto& dto : deps::get_list_efactura_messages_query_handler(ctx.session()).handle({}))
                    list.push_back(dto.to_dict());
                return json{{"messages", list}};
            } catch (const std::exception& e) {
                // The original exception type is lost, so every failure here reaches the client as
                // this prefixed text.
                throw std::runtime_error(std::string("Failed to fetch messages: ") + e.what());
            }
        }, {.response = efactura_message_list_response()})
        .get("/messages/{message_id}/documents", [](RequestContext& ctx) {
            // Not wrapped. Here a refused value maps to 404, e.g. for an unknown message id.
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
            // This handler is built without a session.
            for (const auto& dto : deps::get_list_certificate_identities_query_handler().handle({}))
                list.push_back(dto.to_dict());
            return json{{"identities", list}};
        }, {.response = certificate_identity_list_response()})
        // The signed-in cloud account goes first; the certificate only serves without one.
        .post("/sync", [&cloud = services.cloud](RequestContext& ctx) {
            const json& b = ctx.body();
            SyncEFacturaMessagesCommand command;
            // days defaults to 40 within 1 to 60. Because body_required is false, a request with
            // no body syncs 40 days.
            command.days = b["days"].get<int>();
            try {
                // If a token is present, cert_label stays unset even when the body supplies one.
                command.firebase_token = cloud.get_valid_firebase_token();
                if (!command.firebase_token && b["cert_label"].is_string())
                    command.cert_label = b["cert_label"].get<std::string>();
                return deps::get_sync_efactura_messages_command_handler(ctx.session()).handle(command).to_response();
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string("Sync failed: ") + e.what());
            }
        }, {.body = Schema{Field::string("cert_label").optional(), Field::integer("days").optional(40).between(1, 60)},
            .body_required = false,
            .response = sync_result_response()});
}

}  // namespace quorvel::http
