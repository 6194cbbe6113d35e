/*
 * Checks that openapi_document and field_json_schema turn a Router's declared routes and Field
 * schemas into the expected OpenAPI JSON. Each test declares routes on a Router through groups,
 * passing an option struct (body, query, response, errors, multipart, status), then builds the
 * document with describe and walks down its "paths" tree. field_json_schema is also called on
 * single fields with a SchemaUse to compare request and response rules. The shared schemas kLine
 * and kOrder are reused across tests, so changing them changes several expectations at once.
 */
#include <gtest/gtest.h>

#include "api/rest/framework/openapi.h"

using namespace quorvel::http;
using quorvel::json;

namespace {

// Two required fields; it is nested as array items in kOrder and in response schemas, so its
// "required" list shows up one level down in those checks.
const Schema kLine{
    Field::string("description"),
    Field::number("quantity").between(0, 1000.5),
};

// Exercises each modifier once. The expected output shows how they map: optional() with no default
// becomes a nullable type with "default": null; optional with a value keeps the plain type and
// carries that default; allow_null keeps the field required but adds "null" to its type; any() has
// no type at all.
const Schema kOrder{
    Field::date("issued"),
    Field::integer("count").optional(5).at_least(1),
    Field::string("note").optional(),
    Field::object("meta", Schema{Field::boolean("flag")}).allow_null(),
    Field::array("lines", Field::object("", kLine)),
    Field::any("extra").optional(),
    Field::object("free", Schema{}).optional(json::object()),
};

// A fixed title and version, so the "info" block of every document is known in advance.
json describe(Router& router) { return openapi_document(router, ApiInfo{"Test", "1.2.3"}); }

}  // namespace

TEST(OpenApi, BodySchemaCarriesTypesFormatsDefaultsBoundsAndNesting) {
    Router router;
    // An empty subpath puts the operation on the group prefix itself, and status 201 is declared
    // for it.
    router.group("/api/orders").post("", [](RequestContext&) { return json::object(); }, {.body = kOrder, .status = 201});
    const json doc = describe(router);
    EXPECT_EQ(doc["info"], (json{{"title", "Test"}, {"version", "1.2.3"}}));
    const json schema = doc["paths"]["/api/orders"]["post"]["requestBody"]["content"]["application/json"]["schema"];
    const json expected = json::parse(R"({
      "type": "object",
      "properties": {
        "issued": {"type": "string", "format": "date"},
        "count": {"type": "integer", "minimum": 1, "default": 5},
        "note": {"type": ["string", "null"], "default": null},
        "meta": {"type": ["object", "null"], "properties": {"flag": {"type": "boolean"}}, "required": ["flag"]},
        "lines": {"type": "array", "items": {
          "type": "object",
          "properties": {"description": {"type": "string"}, "quantity": {"type": "number", "minimum": 0, "maximum": 1000.5}},
          "required": ["description", "quantity"]}},
        "extra": {"default": null},
        "free": {"type": "object", "properties": {}, "default": {}}
      },
      "required": ["issued", "meta", "lines"]
    })");
    EXPECT_EQ(schema, expected);
    // The serialised text must match as well, so the order of keys, which follows kOrder's
    // declaration order, is part of what is checked.
    EXPECT_EQ(schema.dump(), expected.dump()) << "keys keep the declaration order";
}

// In responses no "default" is emitted, an optional field becomes nullable, and a field that is
// not optional stays in "required".
TEST(OpenApi, ResponsesCarryNoDefaultsAndAnyObjectAcceptsAnyKeys) {
    Field custom = Field::any("custom_fields");
    // Setting the type by hand after any() gives an object with no declared properties; the
    // expected schema lets it hold any keys through additionalProperties.
    custom.type = FieldType::Object;
    const Field response = Field::object("", Schema{Field::string("name").optional(), custom});
    EXPECT_EQ(field_json_schema(response, SchemaUse::Response), json::parse(R"({
      "type": "object",
      "properties": {
        "name": {"type": ["string", "null"]},
        "custom_fields": {"type": "object", "additionalProperties": true}
      },
      "required": ["custom_fields"]
    })"));
    // An any field that also allows null describes nothing in a response: the empty schema, which
    // matches every value.
    EXPECT_EQ(field_json_schema(Field::any("").allow_null(), SchemaUse::Response), json::object());
    // A nullable array keeps "array" and adds "null" as a two-element type list.
    EXPECT_EQ(field_json_schema(Field::array("", Field::object("", kLine)).allow_null(), SchemaUse::Response)["type"],
              (json{"array", "null"}));
}

TEST(OpenApi, OperationsHaveParametersUploadsStatusesAndUniqueIds) {
    Router router;
    // A handler that returns nothing is documented with 204 No Content, one that returns JSON with
    // 200.
    auto none = [](RequestContext&) {};
    auto some = [](RequestContext&) { return json::object(); };
    // Typed path parameters lose their annotation in the path key: {thing_id:int} is written
    // {thing_id} with an integer schema, {ratio:float} a number, and the untyped {name} a string.
    router.group("/api/things")
        .get("/{thing_id:int}/parts/{name}", some,
             {.query = {Field::array("tag", Field::string("")).optional(json::array()), Field::integer("limit")},
              .response = Field::array("", Field::object("", kLine))})
        .get("/{ratio:float}", some)
        .del("/{thing_id:int}", none, {.errors = ErrorMap{}.map(quorvel::ErrorKind::InvalidValue, 409).passes_on(503)})
        .post("/{thing_id:int}/files", some,
              {.response = Field::any(""), .multipart = {FormField::file("file"), FormField::text("label").optional()}})
        .get("/a-b", some)
        .get("/a_b", some)
        .get("/a-b", none);  // unreachable second declaration
    const json doc = describe(router);
    const json& paths = doc["paths"];

    // The operationId is the lowercase method plus the path, with slashes, braces and hyphens
    // turned into underscores.
    const json get = paths["/api/things/{thing_id}/parts/{name}"]["get"];
    EXPECT_EQ(get["operationId"], "get_api_things_thing_id_parts_name");
    // Path parameters come first in path order, then query fields in declaration order; an
    // optional query field is required: false and carries its default.
    EXPECT_EQ(get["parameters"], json::parse(R"([
      {"name": "thing_id", "in": "path", "required": true, "schema": {"type": "integer"}},
      {"name": "name", "in": "path", "required": true, "schema": {"type": "string"}},
      {"name": "tag", "in": "query", "required": false, "schema": {"type": "array", "items": {"type": "string"}, "default": []}},
      {"name": "limit", "in": "query", "required": true, "schema": {"type": "integer"}}
    ])"));
    EXPECT_EQ(get["responses"]["200"]["content"]["application/json"]["schema"]["items"]["required"],
              (json{"description", "quantity"}));
    EXPECT_EQ(paths["/api/things/{ratio}"]["get"]["parameters"][0]["schema"], (json{{"type", "number"}}));

    // The DELETE route declares no body, so its operation has no requestBody key.
    const json del = paths["/api/things/{thing_id}"]["delete"];
    EXPECT_FALSE(del.contains("requestBody"));
    std::vector<std::string> statuses;
    for (auto it = del["responses"].begin(); it != del["responses"].end(); ++it) statuses.push_back(it.key());
    // The status codes come out in ascending order: 204 from the handler that returns nothing, 409
    // from mapping InvalidValue, 503 from passes_on, and 404, 422 and 500 although this route
    // declares none of them.
    EXPECT_EQ(statuses, (std::vector<std::string>{"204", "404", "409", "422", "500", "503"}));
    EXPECT_EQ(del["responses"]["204"], (json{{"description", "No Content"}}));
    // 422 points at a shared component schema rather than an inline one.
    EXPECT_EQ(del["responses"]["422"]["content"]["application/json"]["schema"]["$ref"],
              "#/components/schemas/ValidationErrorResponse");

    // A file part becomes a binary string; the optional text part only drops out of "required",
    // with no null type or default as JSON bodies would get.
    const json upload = paths["/api/things/{thing_id}/files"]["post"]["requestBody"];
    EXPECT_EQ(upload, json::parse(R"({
      "required": true,
      "content": {"multipart/form-data": {"schema": {
        "type": "object",
        "properties": {
          "file": {"type": "string", "format": "binary", "contentMediaType": "application/octet-stream"},
          "label": {"type": "string"}
        },
        "required": ["file"]}}}
    })"));
    // The upload operation also lists 413 with the shared ErrorResponse schema.
    EXPECT_EQ(paths["/api/things/{thing_id}/files"]["post"]["responses"]["413"]["content"]["application/json"]["schema"]["$ref"],
              "#/components/schemas/ErrorResponse")
        << "a body may be refused for its size";

    // Paths that read the same in snake_case still get distinct names; a repeated declaration is left out.
    EXPECT_EQ(paths["/api/things/a-b"]["get"]["operationId"], "get_api_things_a_b");
    // "a-b" and "a_b" produce the same snake_case name, so the second operation in declaration
    // order gets the suffix _2.
    EXPECT_EQ(paths["/api/things/a_b"]["get"]["operationId"], "get_api_things_a_b_2");
    // The first "/a-b" declaration is the one kept; its handler returns JSON, hence 200 rather
    // than 204.
    EXPECT_TRUE(paths["/api/things/a-b"]["get"]["responses"].contains("200"));
    // The 409 mapping belongs to the delete operation only and does not show up on other
    // operations.
    EXPECT_FALSE(paths["/api/things/{ratio}"]["get"]["responses"].contains("409"));
}

// Two separate routers built from the same declarations must serialise to the same indented text.
TEST(OpenApi, EqualTablesGiveEqualText) {
    auto build = [] {
        Router router;
        router.group("/api/x").get("", [](RequestContext&) { return json::array(); },
                                   {.query = {Field::string("q").optional("")}});
        // A second group on the same prefix adds a PUT beside the GET declared through the first
        // group.
        router.group("/api/x").put("/{id:int}", [](RequestContext&) {}, {.body = kOrder});
        return describe(router).dump(2);
    };
    EXPECT_EQ(build(), build());
}
