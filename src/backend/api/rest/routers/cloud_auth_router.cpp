/*
 * Registers the "/api/auth" routes for the cloud account: starting Google sign-in, reading the
 * sign-in status, starting ANAF authorisation for a CIF, and logging out. Each handler works on
 * the one CloudAccount held in services, not on per-request state.
 */
#include "api/rest/dependencies/cloud_auth.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/cloud_auth_responses.h"

namespace quorvel::http {

// Cloud sign-in through the browser, the session's state, the cloud's ANAF authorisation, sign-out.
// Failures other than a refused value answer 500 with their text.
void register_cloud_auth_router(Router& router, AppServices& services) {
    // The lambdas below capture this reference, so services.cloud must outlive the registered
    // routes.
    CloudAccount& account = services.cloud;
    router.group("/api/auth")
        .post("/google/start", [&account](RequestContext&) {
            StartGoogleSignInCommandHandler(account).handle({});
            return json{{"status", "started"}};
        }, {.response = auth_started_response()})
        .get("/status", [&account](RequestContext& ctx) {
            // The session is handed over as a function, so the context's session is fetched only
            // if the handler calls it.
            return deps::get_get_cloud_auth_status_query_handler(account, [&ctx]() -> db::Session& {
                       return ctx.session();
                   }).handle({}).to_dict();
        }, {.response = auth_status_response()})
        .post("/anaf/connect", [&account](RequestContext& ctx) {
            // cif is required by the body schema. The handler returns the URL where authorisation
            // continues.
            const std::string url = StartAnafOAuthCommandHandler(account).handle({ctx.body()["cif"].get<std::string>()});
            return json{{"authorization_url", url}};
        }, {.body = Schema{Field::string("cif")}, .response = anaf_authorization_response()})
        .post("/logout", [&account](RequestContext&) {
            // Answers 204 with no body.
            DisconnectCloudAuthCommandHandler(account).handle({});
        }, {.status = 204});
}

}  // namespace quorvel::http
