/*
 * Registers the REST routes that list, read, create, replace and delete a client's projects under
 * "/api/clients". The request schema fills defaults before a handler runs, so handlers read every
 * field straight from the body. The optional_text and optional_number helpers turn a null value
 * into an empty optional. Every handler is built from deps for the request's session.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/client_projects_responses.h"

namespace quorvel::http {
namespace {

// Only name is required. is_active defaults to true, while description and hourly_rate_override
// are nullable with no default.
const Schema kClientProjectRequest{
    Field::string("name"),
    Field::string("description").optional(),
    Field::boolean("is_active").optional(true),
    Field::number("hourly_rate_override").optional(),
};

std::optional<std::string> optional_text(const json& body, const char* key) {
    // at() requires the key to be present. Only null maps to nullopt.
    const json& v = body.at(key);
    return v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
}

std::optional<double> optional_number(const json& body, const char* key) {
    const json& v = body.at(key);
    // A null override becomes nullopt rather than 0, so a missing override and a zero override
    // stay distinct.
    return v.is_null() ? std::nullopt : std::optional<double>(v.get<double>());
}

json project_list(const std::vector<ClientProjectDetailDTO>& projects) {
    json out = json::array();
    for (const auto& p : projects) out.push_back(p.to_dict());
    return out;
}

}  // namespace

void register_client_projects_router(Router& router, AppServices&) {
    router.group("/api/clients")
        .get("/{client_id:int}/projects", [](RequestContext& ctx) {
            // include_inactive defaults to false, so get<bool> always finds a value.
            ListClientProjectsQuery q{ctx.path_int("client_id"), ctx.query()["include_inactive"].get<bool>()};
            return project_list(deps::get_list_client_projects_query_handler(ctx.session()).handle(q));
        }, {.query = {Field::boolean("include_inactive").optional(false)}, .response = client_project_list_response()})
        .get("/{client_id:int}/projects/{project_id:int}", [](RequestContext& ctx) {
            // The project id comes first, then the client id, in both the query and the delete
            // command.
            GetClientProjectQuery q{ctx.path_int("project_id"), ctx.path_int("client_id")};
            return deps::get_get_client_project_query_handler(ctx.session()).handle(q).to_dict();
        }, {.response = client_project_response()})
        .post("/{client_id:int}/projects", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // The order of the create command's fields: the client id, then the body fields.
            CreateClientProjectCommand cmd{ctx.path_int("client_id"), b["name"].get<std::string>(),
                                           optional_text(b, "description"), b["is_active"].get<bool>(),
                                           optional_number(b, "hourly_rate_override")};
            return deps::get_create_client_project_command_handler(ctx.session()).handle(cmd).to_dict();
        }, {.body = kClientProjectRequest, .response = client_project_response()})
        .put("/{client_id:int}/projects/{project_id:int}", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // Unlike create, the update starts with the project id and then the client id.
            UpdateClientProjectCommand cmd{ctx.path_int("project_id"), ctx.path_int("client_id"),
                                           b["name"].get<std::string>(), optional_text(b, "description"),
                                           b["is_active"].get<bool>(), optional_number(b, "hourly_rate_override")};
            return deps::get_update_client_project_command_handler(ctx.session()).handle(cmd).to_dict();
        }, {.body = kClientProjectRequest, .response = client_project_response()})
        .del("/{client_id:int}/projects/{project_id:int}", [](RequestContext& ctx) {
            DeleteClientProjectCommand cmd{ctx.path_int("project_id"), ctx.path_int("client_id")};
            deps::get_delete_client_project_command_handler(ctx.session()).handle(cmd);
        });
}

}  // namespace quorvel::http
