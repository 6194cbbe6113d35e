/*
 * Registers business-management endpoints that call the business registry directly. Every business
 * is returned in one JSON shape with id, name, db_path and is_active. Create answers 201.
 * Activate, rename and delete map an invalid-value error to 404.
 */
#include "adapters/business_registry/business_registry.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/businesses_responses.h"

namespace quorvel::http {
namespace {

json business_json(const BusinessInfo& b) {
    return {{"id", b.id}, {"name", b.name}, {"db_path", b.db_path}, {"is_active", b.is_active}};
}

const Schema kBusinessNameRequest{Field::string("name")};

}  // namespace

// These endpoints work on the registry, never on a business session, so they keep working
// while no business database is open.
void register_businesses_router(Router& router, AppServices& services) {
    // Every handler captures this reference, so the registry object must outlive the router.
    BusinessRegistry& registry = services.registry;
    // Shared by activate, rename and delete: an invalid-value error from the registry answers 404.
    const ErrorMap unknown_id_is_404 = ErrorMap{}.map(ErrorKind::InvalidValue, 404);

    router.group("/api/businesses")
        .get("", [&registry](RequestContext&) {
            // Starting from an empty array means no businesses answers [] rather than null.
            json out = json::array();
            for (const auto& b : registry.list_businesses()) out.push_back(business_json(b));
            return out;
        }, {.response = business_list_response()})
        .get("/active", [&registry](RequestContext&) {
            auto active = registry.get_active_business();
            // When no business is active, the answer is JSON null rather than an error.
            return active ? business_json(*active) : json(nullptr);
        }, {.response = active_business_response()})
        .post("", [&registry](RequestContext& ctx) {
            // The name comes from the schema-checked body, and the created business is echoed back
            // with status 201.
            return business_json(registry.create_business(ctx.body()["name"].get<std::string>()));
        }, {.body = kBusinessNameRequest, .status = 201, .response = business_response()})
        .post("/{business_id:int}/activate", [&registry](RequestContext& ctx) {
            return business_json(registry.activate_business(ctx.path_int("business_id")));
        }, {.errors = unknown_id_is_404, .response = business_response()})
        .put("/{business_id:int}", [&registry](RequestContext& ctx) {
            return business_json(
                registry.update_business_name(ctx.path_int("business_id"), ctx.body()["name"].get<std::string>()));
        }, {.body = kBusinessNameRequest, .errors = unknown_id_is_404, .response = business_response()})
        .del("/{business_id:int}", [&registry](RequestContext& ctx) {
            // Delete returns nothing. Its error map copies the 404 mapping and also carries
            // passes_on(409), which no other endpoint here has.
            registry.delete_business(ctx.path_int("business_id"));
        }, {.errors = ErrorMap{unknown_id_is_404}.passes_on(409)});
}

}  // namespace quorvel::http
