/*
 * Tests that the description served at /api/openapi.json lists exactly the routes the program
 * registers. They also check that it states the expected parameters, bodies, success statuses and
 * error shapes, that the binary's --print-openapi flag prints the same document without creating
 * files, and that real answers fit their declared schemas. Each test starts its own TestServer and
 * fetches the description. The helpers rebuild the route table, map route patterns to described
 * paths, look up operations and parameters, and run a shell command for its output and exit code.
 * The last test records answers in a fixed order and then checks some of them by position.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <set>

#include "adapters/business_registry/business_registry.h"
#include "api/rest/dependencies/cloud_auth.h"
#include "api/rest/routers/routers.h"
#include "persistence/database/active_database_manager.h"
#include "support/response_shape.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;
namespace http = quorvel::http;
using ojson = quorvel::json;

namespace {

// The route table the program registers, built here the same way; its registry is never opened.
const http::Router& program_routes() {
    // These are static so the references held by AppServices outlive the router built from them;
    // all are made on the first call and shared by every test.
    static quorvel::BusinessRegistry registry(fs::path(), quorvel::db::get_manager());
    static const auto cloud = quorvel::deps::make_cloud_account();
    // The immediately invoked lambda registers the routers once, so later calls return the same
    // table.
    static const http::Router router = [] {
        http::Router r;
        http::AppServices services{registry, *cloud};
        http::register_routers(r, services);
        return r;
    }();
    return router;
}

// "/api/x/{id:int}/" as a description names it: "/api/x/{id}".
std::string described_path(const std::string& pattern) {
    // Drops the type after the colon, then trailing slashes:
    // "/api/invoice-series/{series_id:int}/" becomes "/api/invoice-series/{series_id}/" and then
    // "/api/invoice-series/{series_id}"; the size check keeps a bare "/" intact.
    std::string out = std::regex_replace(pattern, std::regex(R"(\{([A-Za-z0-9_]+):[a-z]+\})"), "{$1}");
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// A wrong status is recorded as a failure, but the body is still parsed and returned so the test
// can go on.
json fetch_description(TestServer& server) {
    auto res = server.get("/api/openapi.json");
    EXPECT_EQ(res.status, 200);
    return res.json_body();
}

// at() throws on a missing path or method, so a misspelled lookup fails the test instead of
// yielding null.
json operation(const json& doc, const std::string& path, const std::string& method) {
    return doc.at("paths").at(path).at(method);
}

// A set, so comparing two objects' keys ignores their order.
std::set<std::string> keys(const json& object) {
    std::set<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it) out.insert(it.key());
    return out;
}

// Returns the first parameter matching both location and name, treats a missing "parameters" list
// as empty, and returns null when nothing matches.
json parameter(const json& op, const std::string& in, const std::string& name) {
    for (const auto& p : op.value("parameters", json::array()))
        if (p["in"] == in && p["name"] == name) return p;
    return nullptr;
}

// exit_code stays -1 when popen fails or the process did not exit normally.
struct ProgramRun {
    int exit_code = -1;
    std::string out;
};

// Reads stdout in 4096-byte chunks until end of file, then pclose waits for the child; stderr is
// not captured unless the command redirects it.
ProgramRun run_program(const std::string& command) {
    ProgramRun run;
    std::array<char, 4096> buf{};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(OpenApi, DescribesEveryRegisteredRouteOnceWithAUniqueOperationId) {
    TestServer server;
    const json doc = fetch_description(server);
    EXPECT_EQ(doc["openapi"], "3.1.0");
    EXPECT_EQ(doc["info"]["title"], "Quorvel Desktop App");

    std::set<std::pair<std::string, std::string>> expected;
    // Each registered route must appear under its described path, and every template parameter
    // must be a required path parameter.
    for (const auto& route : program_routes().routes()) {
        std::string method = route.method;
        // OpenAPI keys operations by lower-case method, so "GET" from the route table becomes
        // "get".
        for (auto& ch : method) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const std::string path = described_path(route.pattern);
        expected.insert({path, method});
        ASSERT_TRUE(doc["paths"].contains(path)) << route.method << " " << route.pattern;
        ASSERT_TRUE(doc["paths"][path].contains(method)) << route.method << " " << route.pattern;
        // Every parameter of the template is declared as a required path parameter.
        for (const auto& seg : route.segments) {
            // Non-literal segments are template parameters whose text is the parameter name.
            if (seg.kind == http::PathSegment::Kind::Literal) continue;
            const json p = parameter(doc["paths"][path][method], "path", seg.text);
            EXPECT_EQ(p.value("required", false), true) << route.pattern << " " << seg.text;
        }
    }
    EXPECT_TRUE(expected.count({"/api/openapi.json", "get"})) << "the description lists itself";

    std::set<std::pair<std::string, std::string>> described;
    std::set<std::string> ids;
    size_t operations = 0;
    // Every operation needs an operationId and must declare 404 and 500 responses.
    for (auto& [path, item] : doc["paths"].items()) {
        for (auto& [method, op] : item.items()) {
            described.insert({path, method});
            ids.insert(op["operationId"].get<std::string>());
            ++operations;
            EXPECT_TRUE(op["responses"].contains("404")) << method << " " << path;
            EXPECT_TRUE(op["responses"].contains("500")) << method << " " << path;
        }
    }
    // Together with the per-route checks above, this makes the two sets equal: no route is missing
    // and no extra operation is described.
    EXPECT_EQ(described, expected) << "nothing described that is not served";
    // Duplicate ids collapse in the set, so any repeat makes its size smaller than the operation
    // count.
    EXPECT_EQ(ids.size(), operations);
    // Pins one generated id exactly, so a change to how ids are derived from method and path shows
    // up here.
    EXPECT_EQ(operation(doc, "/api/invoice-series/{series_id}", "get")["operationId"],
              "get_api_invoice_series_series_id");
}

TEST(OpenApi, StatesParametersBodiesStatusesAndErrorsAsDeclared) {
    TestServer server;
    const json doc = fetch_description(server);

    // Path parameters: typed integer, or text for the rest of the path.
    EXPECT_EQ(parameter(operation(doc, "/api/invoice-series/{series_id}", "get"), "path", "series_id"),
              (json{{"name", "series_id"}, {"in", "path"}, {"required", true}, {"schema", {{"type", "integer"}}}}));
    // A path parameter without an integer type is declared as a plain string.
    EXPECT_EQ(parameter(operation(doc, "/api/bank-accounts/{iban}", "get"), "path", "iban")["schema"],
              (json{{"type", "string"}}));

    // A query field with its default.
    EXPECT_EQ(parameter(operation(doc, "/api/invoice-series", "get"), "query", "active_only"),
              (json{{"name", "active_only"},
                    {"in", "query"},
                    {"required", false},
                    {"schema", {{"type", "boolean"}, {"default", true}}}}));

    // A JSON body: its required list, a defaulted field, and a nullable date.
    const json bank_body = operation(doc, "/api/bank-accounts", "post")["requestBody"];
    EXPECT_EQ(bank_body["required"], true);
    const json bank_schema = bank_body["content"]["application/json"]["schema"];
    EXPECT_EQ(bank_schema["type"], "object");
    // Array equality is order-sensitive, so the required list must come in this exact order.
    EXPECT_EQ(bank_schema["required"], (json{"account_name", "bank_name", "bank_type", "iban"}));
    EXPECT_EQ(bank_schema["properties"]["currency"], (json{{"type", "string"}, {"default", "RON"}}));
    const json settings_body = operation(doc, "/api/business-settings", "put")["requestBody"];
    // Here the body is optional, unlike the bank-account body above.
    EXPECT_EQ(settings_body["required"], false);
    EXPECT_EQ(settings_body["content"]["application/json"]["schema"]["properties"]["reg_date"],
              (json{{"type", {"string", "null"}}, {"format", "date"}, {"default", nullptr}}));

    // Success statuses: 201 with its body, 204 with none.
    const json created = operation(doc, "/api/businesses", "post")["responses"];
    // A create answers 201 in place of 200, and the 201 carries a JSON body.
    EXPECT_FALSE(created.contains("200"));
    ASSERT_TRUE(created.contains("201"));
    EXPECT_TRUE(created["201"]["content"].contains("application/json"));
    const json deleted = operation(doc, "/api/invoice-series/{series_id}", "delete")["responses"];
    ASSERT_TRUE(deleted.contains("204"));
    // A 204 declares no content at all.
    EXPECT_FALSE(deleted["204"].contains("content"));
    EXPECT_FALSE(deleted.contains("200"));

    // Errors: the common ones, those the error map names, 422 only where something is validated and
    // 413 only where a body is read.
    struct Case {
        const char* path;
        const char* method;
        std::set<std::string> statuses;
    };
    // Each set must match the declared responses exactly, so an extra status fails as well as a
    // missing one.
    const Case cases[] = {
        {"/api/businesses", "get", {"200", "404", "500"}},
        {"/api/businesses/{business_id}", "delete", {"204", "404", "409", "422", "500"}},
        {"/api/businesses/{business_id}/activate", "post", {"200", "404", "422", "500"}},
        {"/api/invoice-series", "post", {"200", "404", "413", "422", "500"}},
        {"/api/bank-accounts/{iban}", "get", {"200", "404", "422", "500"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(operation(doc, c.path, c.method)["responses"]), c.statuses) << c.method << " " << c.path;
    }
    const json activate = operation(doc, "/api/businesses/{business_id}/activate", "post")["responses"];
    // The error bodies point at the shared component schemas, checked just below.
    EXPECT_EQ(activate["404"]["content"]["application/json"]["schema"]["$ref"], "#/components/schemas/ErrorResponse");
    EXPECT_EQ(activate["422"]["content"]["application/json"]["schema"]["$ref"],
              "#/components/schemas/ValidationErrorResponse");
    const json schemas = doc["components"]["schemas"];
    EXPECT_EQ(schemas["ErrorResponse"]["properties"]["detail"], (json{{"type", "string"}}));
    EXPECT_EQ(schemas["ValidationIssue"]["required"], (json{"type", "loc", "msg", "input"}));
}

TEST(OpenApi, PrintFlagWritesTheSameDescriptionAndTouchesNoFile) {
    TestServer server;
    const std::string served = server.get("/api/openapi.json").body;

    TempDir work;
    const fs::path base = work.path() / "base";
    // The working directory, HOME and QUORVEL_BASE_DIR all point inside the temporary directory,
    // so any file the program made would land there and fail the emptiness check; stderr is
    // discarded so only stdout is compared.
    const std::string command = "cd '" + work.path().string() + "' && HOME='" + (work.path() / "home").string() +
                                "' QUORVEL_BASE_DIR='" + base.string() + "' '" + QUORVEL_BINARY +
                                "' --print-openapi 2>/dev/null";
    const ProgramRun run = run_program(command);
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_FALSE(run.out.empty());
    // Pretty, two-space indent, keys in the served order, one final newline.
    const ojson expected = ojson::parse(served);
    // Re-dumping the served document with a two-space indent and comparing bytes checks the layout
    // and key order, not just the content.
    EXPECT_EQ(run.out, expected.dump(2) + "\n");
    EXPECT_EQ(ojson::parse(run.out), expected);
    // The base directory is only named, never created, so it must still be absent.
    EXPECT_TRUE(fs::is_empty(work.path())) << "no directory or database was created";
}


TEST(OpenApi, AnswersOfTheFrameRoutersHaveTheirDeclaredShape) {
    TestServer server;
    const json doc = fetch_description(server);
    struct Answer {
        std::string method, path;
        HttpResult result;
    };
    std::vector<Answer> answers;
    // Keeps each answer with its declared path template and returns the parsed body, so later
    // requests can use ids from earlier ones.
    auto record = [&](const std::string& method, const std::string& path, HttpResult result) {
        answers.push_back({method, path, result});
        return result.json_body();
    };

    record("get", "/api/businesses/active", server.get("/api/businesses/active"));
    const json second = record("post", "/api/businesses", server.post("/api/businesses", {{"name", "Second"}}));
    // The new business's id fills the {business_id} template in the next two requests.
    const std::string b = std::to_string(second["id"].get<long long>());
    record("put", "/api/businesses/{business_id}", server.put("/api/businesses/" + b, {{"name", "Renamed"}}));
    record("post", "/api/businesses/{business_id}/activate", server.post("/api/businesses/" + b + "/activate", nullptr));
    record("get", "/api/businesses", server.get("/api/businesses"));
    record("get", "/api/app-settings", server.get("/api/app-settings"));

    record("get", "/api/business-settings", server.get("/api/business-settings"));
    record("put", "/api/business-settings", server.put("/api/business-settings", {{"company_name", "Acme"}}));
    // A second put with reg_date set makes the settings answer carry a date, after the first left
    // it null.
    record("put", "/api/business-settings",
           server.put("/api/business-settings", {{"company_name", "Acme"}, {"reg_date", "2020-03-01"}}));

    // Asked before any account exists, so the answer holds a null bank_account (answers[9]).
    record("get", "/api/bank-accounts/default", server.get("/api/bank-accounts/default"));
    const json account = {{"account_name", "Main"}, {"bank_name", "ING"}, {"bank_type", "ING Bank"},
                          {"iban", "RO49AAAA1B31007593840000"}, {"is_default", true}};
    record("post", "/api/bank-accounts", server.post("/api/bank-accounts", account));
    record("put", "/api/bank-accounts/{iban}", server.put("/api/bank-accounts/RO49AAAA1B31007593840000", account));
    record("get", "/api/bank-accounts/{iban}", server.get("/api/bank-accounts/RO49AAAA1B31007593840000"));
    record("get", "/api/bank-accounts", server.get("/api/bank-accounts"));
    record("get", "/api/bank-accounts/default", server.get("/api/bank-accounts/default"));
    record("post", "/api/bank-accounts/{iban}/set-default",
           server.post("/api/bank-accounts/RO49AAAA1B31007593840000/set-default", nullptr));

    const json series = record("post", "/api/invoice-series",
                               server.post("/api/invoice-series", {{"name", "Main"}, {"prefix", "Q"}, {"is_default", true}}));
    const std::string s = std::to_string(series["id"].get<long long>());
    record("put", "/api/invoice-series/{series_id}",
           server.put("/api/invoice-series/" + s, {{"name", "Main"}, {"prefix", "Q"}, {"counter", 7}}));
    record("get", "/api/invoice-series/{series_id}", server.get("/api/invoice-series/" + s));
    record("get", "/api/invoice-series/default", server.get("/api/invoice-series/default"));
    record("get", "/api/invoice-series/{series_id}/next-invoice-number",
           server.get("/api/invoice-series/" + s + "/next-invoice-number"));
    record("get", "/api/invoice-series", server.get("/api/invoice-series"));

    record("get", "/api/backup/status", server.get("/api/backup/status"));
    // The export answer is not recorded; its body is uploaded as the file for the restore request.
    const auto backup = server.post("/api/backup/export", nullptr);
    record("get", "/api/backup/status", server.get("/api/backup/status"));
    record("post", "/api/backup/restore", server.upload("/api/backup/restore", "backup.zip", backup.body));

    // For each answer, the status it returned must be declared, that status must declare a JSON
    // shape, and shape_problems must find no mismatch from the root "$".
    for (const auto& a : answers) {
        SCOPED_TRACE(a.method + " " + a.path + " " + a.result.body);
        const json responses = operation(doc, a.path, a.method)["responses"];
        const std::string status = std::to_string(a.result.status);
        ASSERT_TRUE(responses.contains(status)) << "the answered status is not declared";
        const json schema = responses[status]["content"]["application/json"]["schema"];
        ASSERT_TRUE(schema.contains("type")) << "no shape declared";
        std::vector<std::string> problems;
        shape_problems(schema, a.result.json_body(), "$", problems);
        EXPECT_EQ(problems, std::vector<std::string>{});
    }
    // The nullable answers were met both ways.
    EXPECT_EQ(answers[0].result.json_body()["is_active"], true);
    EXPECT_EQ(answers[9].result.json_body(), (json{{"bank_account", nullptr}}));
    EXPECT_EQ(answers[14].result.json_body()["bank_account"]["iban"], "RO49AAAA1B31007593840000");
    EXPECT_EQ(answers[6].result.json_body()["reg_date"], nullptr);
    EXPECT_EQ(answers[8].result.json_body()["reg_date"], "2020-03-01");
}
