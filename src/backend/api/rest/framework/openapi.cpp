/*
 * Builds an OpenAPI 3.1 document from the router's route table. openapi_document walks the routes
 * in registration order and files each one under its OpenAPI path and lowercase method. For each
 * route it makes a unique operation id, collects path and query parameters, adds a JSON or
 * multipart request body and builds a map of answers. field_json_schema turns one declared Field
 * into JSON Schema, recursing through object schemas and array items, and query parameters reuse
 * it. Error answers hold only $ref entries that point at the shared schemas components() defines
 * once.
 */
#include "api/rest/framework/openapi.h"

#include <cmath>
#include <set>

#include "common/ascii.h"

namespace quorvel::http {
namespace {

// These targets must name keys that components() writes under "schemas", or every error answer
// points at nothing.
constexpr const char* kErrorRef = "#/components/schemas/ErrorResponse";
constexpr const char* kValidationErrorRef = "#/components/schemas/ValidationErrorResponse";

// Date shares "string" with String; field_json_schema adds its "format". Any gives null, so the
// caller writes no "type" and the schema accepts every value.
const char* type_name(FieldType type) {
    switch (type) {
        case FieldType::String:
        case FieldType::Date: return "string";
        case FieldType::Integer: return "integer";
        case FieldType::Number: return "number";
        case FieldType::Boolean: return "boolean";
        case FieldType::Object: return "object";
        case FieldType::Array: return "array";
        case FieldType::Any: break;
    }
    return nullptr;
}

// Whole bounds stay integers so that the text reads like the declaration (0, not 0.0).
json bound(double value) {
    // A whole value under 9e15 lies where every whole double converts to long long exactly, so 0.0
    // becomes 0 while 2.5 stays 2.5.
    if (std::floor(value) == value && std::fabs(value) < 9e15) return static_cast<long long>(value);
    return value;
}

json ref(const char* target) { return {{"$ref", target}}; }

// Field schemas are keyed by name, and "required" is left out when no field needs it.
json object_schema(const Schema& schema, SchemaUse use) {
    json properties = json::object();
    json required = json::array();
    for (const auto& field : schema.fields()) {
        properties[field.name] = field_json_schema(field, use);
        if (field.required) required.push_back(field.name);
    }
    json out = {{"type", "object"}, {"properties", properties}};
    if (!required.empty()) out["required"] = required;
    return out;
}

// These are description texts only; an unlisted status falls back by class, so 206 gives "Success"
// and 418 gives "Error".
const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 409: return "Conflict";
        case 413: return "Content Too Large";
        case 422: return "Validation Error";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return status < 400 ? "Success" : "Error";
    }
}

// Query and path values arrive as text: null cannot be sent, so it is never part of their type.
json parameter_schema(const Field& field) {
    // A copy, so that clearing nullable leaves the route's own declaration untouched.
    Field plain = field;
    plain.nullable = false;
    // Response use keeps field_json_schema from writing a default; one is added below only for an
    // optional field whose default is not null, since null cannot be sent here.
    json schema = field_json_schema(plain, SchemaUse::Response);
    if (!field.required && !field.default_value.is_null()) schema["default"] = field.default_value;
    return schema;
}

// One entry per non-literal segment, in path order, each required because the path cannot match
// without it.
json path_parameters(const Route& route) {
    json out = json::array();
    for (const auto& seg : route.segments) {
        if (seg.kind == PathSegment::Kind::Literal) continue;
        json param = {{"name", seg.text}, {"in", "path"}, {"required", true}};
        if (seg.kind == PathSegment::Kind::Rest) {
            param["description"] = "The rest of the path; may contain slashes.";
            param["schema"] = {{"type", "string"}};
        } else {
            // A rest segment is handled above, so only String, Integer or Number reach this.
            param["schema"] = {{"type", type_name(seg.type)}};
        }
        out.push_back(param);
    }
    return out;
}

json query_parameters(const Route& route) {
    json out = json::array();
    for (const auto& field : route.options.query) {
        json param = {{"name", field.name}, {"in", "query"}, {"required", field.required}};
        param["schema"] = parameter_schema(field);
        out.push_back(param);
    }
    return out;
}

// File parts are binary strings and text parts plain strings. The body counts as required when at
// least one part is.
json multipart_body(const std::vector<FormField>& parts) {
    json properties = json::object();
    json required = json::array();
    for (const auto& part : parts) {
        properties[part.name] = part.is_file
                                    ? json{{"type", "string"}, {"format", "binary"},
                                           {"contentMediaType", "application/octet-stream"}}
                                    : json{{"type", "string"}};
        if (part.required) required.push_back(part.name);
    }
    json schema = {{"type", "object"}, {"properties", properties}};
    if (!required.empty()) schema["required"] = required;
    return {{"required", !required.empty()}, {"content", {{"multipart/form-data", {{"schema", schema}}}}}};
}

bool has_path_parameters(const Route& route) {
    for (const auto& seg : route.segments)
        if (seg.kind != PathSegment::Kind::Literal) return true;
    return false;
}

// The success entry comes first. A 204 carries no content, and a route without a declared response
// schema gets the empty schema, which accepts any value.
json responses(const Route& route) {
    const RouteOptions& o = route.options;
    json out = json::object();
    if (o.status == 204) {
        out["204"] = {{"description", reason(204)}};
    } else {
        const json schema = o.response ? field_json_schema(*o.response, SchemaUse::Response) : json::object();
        out[std::to_string(o.status)] = {{"description", reason(o.status)},
                                         {"content", {{"application/json", {{"schema", schema}}}}}};
    }

    // A std::set sorts the error statuses and drops repeats. For example, GET
    // /api/clients/{client_id:int} with no query and no mapped errors lists 404, 422 and 500.
    std::set<int> errors = {404, 500};
    for (const auto& [kind, status] : o.errors.statuses) errors.insert(status);
    errors.insert(o.errors.passed_on.begin(), o.errors.passed_on.end());
    const bool validated = has_path_parameters(route) || !o.query.empty() || o.body || !o.multipart.empty();
    if (validated) errors.insert(422);
    // Any body may be refused for its size before the endpoint sees it.
    if (o.body || !o.multipart.empty()) errors.insert(413);
    for (int status : errors) {
        // Skipped so that an error status equal to the success status cannot overwrite the success
        // entry.
        if (status == o.status) continue;
        const char* target = status == 422 ? kValidationErrorRef : kErrorRef;
        out[std::to_string(status)] = {{"description", reason(status)},
                                       {"content", {{"application/json", {{"schema", ref(target)}}}}}};
    }
    return out;
}

// The shared schemas behind kErrorRef and kValidationErrorRef. An issue's loc holds strings or
// integers, and its input takes the empty schema, which allows any value.
json components() {
    const json error = {{"type", "object"},
                        {"properties", {{"detail", {{"type", "string"}}}}},
                        {"required", {"detail"}}};
    const json issue = {{"type", "object"},
                        {"properties",
                         {{"type", {{"type", "string"}}},
                          {"loc", {{"type", "array"}, {"items", {{"type", {"string", "integer"}}}}}},
                          {"msg", {{"type", "string"}}},
                          {"input", json::object()}}},
                        {"required", {"type", "loc", "msg", "input"}}};
    const json validation = {{"type", "object"},
                             {"properties",
                              {{"detail", {{"type", "array"}, {"items", ref("#/components/schemas/ValidationIssue")}}}}},
                             {"required", {"detail"}}};
    return {{"schemas", {{"ErrorResponse", error}, {"ValidationIssue", issue}, {"ValidationErrorResponse", validation}}}};
}

}  // namespace

// A nullable field gets a type array, for example ["integer", "null"]. An object with a declared
// schema has its properties inlined rather than referenced. A request schema states a null default
// only when the field is nullable, because only then is null a real value.
json field_json_schema(const Field& field, SchemaUse use) {
    json out = json::object();
    const char* type = type_name(field.type);
    if (type != nullptr) {
        if (field.nullable) out["type"] = json::array({type, "null"});
        else out["type"] = type;
    }
    if (field.type == FieldType::Date) out["format"] = "date";
    if (field.type == FieldType::Object) {
        if (field.object_schema) {
            json object = object_schema(*field.object_schema, use);
            out["properties"] = object["properties"];
            if (object.contains("required")) out["required"] = object["required"];
        } else {
            // Any object: without this, generators read a bare object as one with no keys.
            out["additionalProperties"] = true;
        }
    }
    if (field.type == FieldType::Array)
        out["items"] = field.items ? field_json_schema(*field.items, use) : json::object();
    if (field.minimum) out["minimum"] = bound(*field.minimum);
    if (field.maximum) out["maximum"] = bound(*field.maximum);
    if (use == SchemaUse::Request && !field.required) {
        // A left-out field takes this value; null only when null is allowed.
        if (!field.default_value.is_null() || field.nullable) out["default"] = field.default_value;
    }
    return out;
}

// Parameter segments keep only their name. For example, api, clients and {client_id:int} give
// "/api/clients/{client_id}", and a route with no segments gives "/".
std::string openapi_path(const Route& route) {
    std::string out;
    for (const auto& seg : route.segments)
        out += "/" + (seg.kind == PathSegment::Kind::Literal ? seg.text : "{" + seg.text + "}");
    return out.empty() ? "/" : out;
}

// Each run of non-alphanumeric characters becomes one underscore; leading runs are dropped and a
// trailing one is trimmed. "GET" and "/api/clients/{client_id}" give "get_api_clients_client_id".
std::string operation_id(const Route& route) {
    std::string raw = ascii_lower(route.method) + "_" + openapi_path(route);
    std::string out;
    for (char c : raw) {
        const bool word = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (word) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// paths[path] creates the path entry on first use, so routes with the same path but other methods
// gather under one item.
json openapi_document(const Router& router, const ApiInfo& info) {
    json paths = json::object();
    std::set<std::string> used_ids;
    for (const auto& route : router.routes()) {
        const std::string path = openapi_path(route);
        const std::string method = ascii_lower(route.method);
        json& item = paths[path];
        // A second declaration of the same method and path is never reached: the first wins.
        if (item.contains(method)) continue;

        std::string id = operation_id(route);
        // The number is always added to the base id, from 2 upward. For example, "/a-b" and "/a_b"
        // both reduce to "get_a_b", so the later route becomes "get_a_b_2".
        for (int n = 2; used_ids.count(id) != 0; ++n) id = operation_id(route) + "_" + std::to_string(n);
        used_ids.insert(id);

        json op = {{"operationId", id}};
        json parameters = path_parameters(route);
        // Path parameters come first, then query parameters in the order they were declared.
        for (auto& q : query_parameters(route)) parameters.push_back(std::move(q));
        if (!parameters.empty()) op["parameters"] = parameters;

        const RouteOptions& o = route.options;
        // When a route declares both, its JSON body is described and its multipart parts are not.
        if (o.body) {
            op["requestBody"] = {{"required", o.body_required},
                                 {"content", {{"application/json", {{"schema", object_schema(*o.body, SchemaUse::Request)}}}}}};
        } else if (!o.multipart.empty()) {
            op["requestBody"] = multipart_body(o.multipart);
        }
        op["responses"] = responses(route);
        item[method] = op;
    }
    return {{"openapi", "3.1.0"},
            {"info", {{"title", info.title}, {"version", info.version}}},
            {"paths", paths},
            {"components", components()}};
}

}  // namespace quorvel::http
