#pragma once

#include <string>

#include "api/rest/framework/router.h"

namespace quorvel::http {

struct ApiInfo {
    std::string title;
    std::string version;
};

// The OpenAPI 3.1 description of every route in the table, built from the routes' own
// declarations: path and query parameters, bodies, uploads, success answers and the errors
// their error maps name. Keys come out in a fixed order, so equal tables give equal text.
json openapi_document(const Router& router, const ApiInfo& info);

// The OpenAPI path of a route: {id:int} and {rest:path} become {id} and {rest}.
std::string openapi_path(const Route& route);

// A stable, unique-per-route name: the method and the path in snake_case
// ("GET /api/clients/{client_id:int}" gives "get_api_clients_client_id").
std::string operation_id(const Route& route);

// JSON Schema of one declared value. Requests carry defaults; answers do not.
enum class SchemaUse { Request, Response };
json field_json_schema(const Field& field, SchemaUse use);

}  // namespace quorvel::http
