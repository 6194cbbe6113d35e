/*
 * Checks that answers from many routes of the running program match the response schemas that its
 * own /api/openapi.json declares. ShapeCheck walks a schema and a JSON value together, follows
 * $ref pointers into the description, and collects one message per mismatch with its location. A
 * first test proves it reports each kind of mismatch, since a checker that never complains would
 * let the real test pass. The ResponseSchemas fixture, built on StatementApi, calls routes in an
 * order where each creates what the next needs; record() keeps each answer with its route
 * template, and all of them are checked against the description at the end.
 */
#include <gtest/gtest.h>

#include <regex>

#include "api/transactions/statement_fixture.h"

using namespace quorvel::testing;

namespace {

// Every way a real answer can disagree with the schema the API description declares for it.
class ShapeCheck {
public:
    // Keeps a reference, so the description must outlive the checker.
    explicit ShapeCheck(const json& document) : document_(document) {}

    // Clears earlier results, so one checker can be reused across answers; the list is returned by
    // value.
    std::vector<std::string> problems(const json& schema, const json& value) {
        problems_.clear();
        check(schema, value, "$");
        return problems_;
    }

private:
    // Only one level of local reference is followed: the leading '#' is dropped and the rest is
    // read as a JSON pointer, so "#/components/schemas/Line" resolves to the Line schema, and at()
    // throws if the target is missing.
    const json& resolve(const json& schema) const {
        if (!schema.contains("$ref")) return schema;
        std::string pointer =
            schema["$ref"].get<std::string>().substr(1);  // "#/components/..." -> "/components/..."
        return document_.at(json::json_pointer(pointer));
    }

    // A type may be one name or a list of names, as in ["string","null"]; callers reach this only
    // for schemas that contain a type.
    static bool has_type(const json& schema, const std::string& type) {
        const json& t = schema["type"];
        if (t.is_string()) return t == type;
        for (const auto& one : t)
            if (one == type) return true;
        return false;
    }

    // The order of the tests matters: integers are caught before the general number case, so 1
    // passes where either integer or number is declared, while 1.5 fails an integer schema.
    void check(const json& declared, const json& value, const std::string& where) {
        const json& schema = resolve(declared);
        if (!schema.contains("type")) return;  // declared as any value
        // Null passes only where null is among the declared types, and nothing further is checked
        // for it.
        if (value.is_null()) {
            if (!has_type(schema, "null")) problems_.push_back(where + ": null where none is allowed");
            return;
        }
        if (value.is_boolean()) return expect(schema, "boolean", where);
        if (value.is_number_integer()) {
            if (!has_type(schema, "integer") && !has_type(schema, "number"))
                problems_.push_back(where + ": integer where " + schema["type"].dump() + " is declared");
            return;
        }
        if (value.is_number()) return expect(schema, "number", where);
        if (value.is_string()) {
            expect(schema, "string", where);
            // A date format also requires the YYYY-MM-DD digit pattern, so "15.01.2025" fails it;
            // a wrong type and a bad date are reported separately for the same value.
            if (schema.value("format", "") == "date" &&
                !std::regex_match(value.get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2})")))
                problems_.push_back(where + ": not a YYYY-MM-DD date");
            return;
        }
        if (value.is_array()) {
            expect(schema, "array", where);
            // Each element is checked against items, with its index in the location, for example
            // $.tags[0].
            if (schema.contains("items"))
                for (size_t i = 0; i < value.size(); ++i)
                    check(schema["items"], value[i], where + "[" + std::to_string(i) + "]");
            return;
        }
        expect(schema, "object", where);
        // A free-form object: any keys with any values.
        if (!schema.contains("properties") && schema.contains("additionalProperties") &&
            schema["additionalProperties"] == true)
            return;
        // Every key the answer carries must be declared, and every required key must be present;
        // an object schema with no properties therefore accepts only keys it declares, which are
        // none.
        const json properties = schema.value("properties", json::object());
        for (const auto& [key, item] : value.items()) {
            if (!properties.contains(key))
                problems_.push_back(where + "." + key + ": answered but not declared");
            else
                check(properties[key], item, where + "." + key);
        }
        // Required keys are checked after the answered ones, so a missing key is reported even
        // when the rest fit.
        for (const auto& key : schema.value("required", json::array()))
            if (!value.contains(key.get<std::string>()))
                problems_.push_back(where + "." + key.get<std::string>() + ": declared required but missing");
    }

    // The message quotes the declared type as JSON, for example "integer" with its quotes or
    // ["string","null"].
    void expect(const json& schema, const std::string& type, const std::string& where) {
        if (!has_type(schema, type))
            problems_.push_back(where + ": " + type + " where " + schema["type"].dump() + " is declared");
    }

    const json& document_;
    std::vector<std::string> problems_;
};

// The checker itself must see each kind of mismatch, or the API test below proves nothing.
TEST(ResponseShapeCheck, FindsEveryKindOfMismatch) {
    // A tiny description holding one referenced schema, so that the $ref path is exercised.
    const json document = json::parse(R"({"components": {"schemas": {"Line": {"type": "object",
        "properties": {"total": {"type": "number"}}, "required": ["total"]}}}})");
    const json schema = json::parse(R"({"type": "object", "properties": {
        "id": {"type": "integer"}, "note": {"type": ["string", "null"]}, "day": {"type": "string", "format": "date"},
        "tags": {"type": "array", "items": {"type": "string"}},
        "lines": {"type": "array", "items": {"$ref": "#/components/schemas/Line"}},
        "extra": {"type": "object", "additionalProperties": true}, "maybe": {"type": "integer"}},
        "required": ["id", "note", "day", "tags", "lines", "extra"]})");
    // Fits the schema exactly: maybe is absent, which is allowed because it is not required, and
    // extra is free-form.
    const json good = json::parse(
        R"({"id": 1, "note": null, "day": "2025-01-15", "tags": ["a"], "lines": [{"total": 2.5}], "extra": {"k": 1}})");
    ShapeCheck check(document);
    EXPECT_EQ(check.problems(schema, good), std::vector<std::string>{});

    const struct {
        const char* change;  // merged into the good answer
        const char* problem;
    } rows[] = {
        {R"({"id": "1"})", "$.id: string where \"integer\" is declared"},
        {R"({"id": 1.5})", "$.id: number where \"integer\" is declared"},
        {R"({"id": null})", "$.id: null where none is allowed"},
        {R"({"note": 3})", "$.note: integer where [\"string\",\"null\"] is declared"},
        {R"({"day": "15.01.2025"})", "$.day: not a YYYY-MM-DD date"},
        {R"({"tags": [1]})", "$.tags[0]: integer where \"string\" is declared"},
        {R"({"lines": [{"total": "2"}]})", "$.lines[0].total: string where \"number\" is declared"},
        {R"({"lines": [{}]})", "$.lines[0].total: declared required but missing"},
        {R"({"surprise": true})", "$.surprise: answered but not declared"},
        {R"({"maybe": false})", "$.maybe: boolean where \"integer\" is declared"},
    };
    // update() replaces or adds top-level keys on a copy of the good answer, so each row expects
    // exactly its one problem.
    for (const auto& row : rows) {
        json bad = good;
        bad.update(json::parse(row.change));
        EXPECT_EQ(check.problems(schema, bad), std::vector<std::string>{row.problem}) << row.change;
    }
    // Removing a key, instead of changing it, covers a required key missing at the top level.
    json missing = good;
    missing.erase("tags");
    EXPECT_EQ(check.problems(schema, missing),
              std::vector<std::string>{"$.tags: declared required but missing"});
}

// Reuses StatementApi's running server and its helpers for bank accounts and statements.
class ResponseSchemas : public StatementApi {
protected:
    struct Answer {
        std::string method;
        std::string route;  // the path as the description names it
        HttpResult result;
    };
    // Answers are kept in call order and checked together once all are collected.
    std::vector<Answer> answers;

    // Every answer is recorded, even a failing one; for a non-200 answer the caller gets an empty
    // json value instead of the body.
    json record(const std::string& method, const std::string& route, HttpResult result) {
        EXPECT_EQ(result.status, 200) << method << " " << route << ": " << result.body;
        answers.push_back({method, route, result});
        return result.status == 200 ? result.json_body() : json();
    }

    // Builds a one-part multipart/form-data body by hand, with the field name file; the boundary
    // must not occur in the content, which holds for the short contents used here.
    HttpResult upload_document(const std::string& path, const std::string& filename,
                               const std::string& content) {
        const std::string boundary = "----quorvel-schema-boundary-5e2a";
        const std::string body =
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
            "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
        return server.request("POST", path, body, "multipart/form-data; boundary=" + boundary);
    }
};

TEST_F(ResponseSchemas, RealAnswersHaveTheDeclaredShape) {
    const auto res = server.get("/api/openapi.json");
    ASSERT_EQ(res.status, 200) << res.body;
    const json document = res.json_body();

    const json client =
        record("POST", "/api/clients",
               server.post("/api/clients", {{"name", "Acme SRL"},
                                            {"address", "Str. Lunga 1"},
                                            {"hourly_rate", 80.5},
                                            {"custom_fields", {{"cod", "A1"}, {"zona", "Nord"}}}}));
    ASSERT_TRUE(client.contains("id"));
    // The client id is used as a path segment in every nested route below.
    const std::string c = std::to_string(client["id"].get<long long>());
    record("GET", "/api/clients/{client_id}", server.get("/api/clients/" + c));
    record("GET", "/api/clients", server.get("/api/clients"));
    record("GET", "/api/clients/search", server.get("/api/clients/search?q=Acme"));

    const json contract =
        record("POST", "/api/clients/{client_id}/contracts",
               server.post("/api/clients/" + c + "/contracts", {{"name", "Support"},
                                                                {"start_date", "2024-01-01T00:00:00"},
                                                                {"hourly_rate", 50},
                                                                {"currency", "EUR"},
                                                                {"payment_due_days", 15}}));
    // Falls back to 0 when the contract answer has no id.
    const std::string k = std::to_string(contract.value("id", 0LL));
    record("GET", "/api/clients/{client_id}/contracts/{contract_id}",
           server.get("/api/clients/" + c + "/contracts/" + k));
    record("GET", "/api/clients/{client_id}/contracts", server.get("/api/clients/" + c + "/contracts"));
    record("POST", "/api/clients/{client_id}/contracts/{contract_id}/documents",
           upload_document("/api/clients/" + c + "/contracts/" + k + "/documents", "semnat.pdf", "%PDF-1.4"));
    record("GET", "/api/clients/{client_id}/contracts/{contract_id}/documents",
           server.get("/api/clients/" + c + "/contracts/" + k + "/documents"));

    record(
        "POST", "/api/clients/{client_id}/projects",
        server.post("/api/clients/" + c + "/projects", {{"name", "Portal"}, {"hourly_rate_override", 95}}));
    record("GET", "/api/clients/{client_id}/projects", server.get("/api/clients/" + c + "/projects"));
    record("POST", "/api/clients/{client_id}/documents",
           upload_document("/api/clients/" + c + "/documents", "acord.txt", "acord"));
    record("GET", "/api/clients/{client_id}/documents", server.get("/api/clients/" + c + "/documents"));
    record("GET", "/api/documents", server.get("/api/documents"));

    // The invoice series is only a prerequisite and is not checked against the description, so it
    // is called directly and only its status is asserted.
    const auto series =
        server.post("/api/invoice-series", {{"name", "SCH"}, {"prefix", "SCH"}, {"separator", "-"}});
    ASSERT_EQ(series.status, 200) << series.body;
    const json created =
        record("POST", "/api/invoices",
               server.post("/api/invoices", {{"client_id", client["id"]},
                                             {"invoice_series_id", series.json_body()["id"]},
                                             {"invoice_number", "SCH-0001"},
                                             {"issue_date", "2025-01-15"},
                                             {"bank_account_iban", "RO49AAAA1B31007593840000"},
                                             {"items",
                                              {{{"description", "Development"},
                                                {"quantity", 10},
                                                {"unit_price", 85.5},
                                                {"unit", "hours"},
                                                {"vat_rate", 0.19}}}}}));
    ASSERT_TRUE(created.contains("invoice"));
    const std::string i = std::to_string(created["invoice"]["id"].get<long long>());
    const json read = record("GET", "/api/invoices-db/{invoice_id}", server.get("/api/invoices-db/" + i));
    // Exactly one invoice line must come back, so the schema of the line items is exercised too.
    EXPECT_EQ(read["items"].size(), 1u) << "the read answer must bring a line to check";
    record("GET", "/api/invoices-db", server.get("/api/invoices-db?client_id=" + c));
    record("PATCH", "/api/invoices-db/{invoice_id}",
           server.patch("/api/invoices-db/" + i, {{"client_id", client["id"]}, {"exchange_rate", 4.97}}));

    // Sets up a bank account, then a CSV import with one line on the second day of this month and
    // a PDF upload for the same month.
    make_account(kIng, "ING Bank");
    const std::string month = current_month();
    const json imported =
        record("POST", "/api/statement-imports/upload",
               upload(kIng, "csv", "extras.csv", ing_csv({{current_month_day(2), "-5,00", "A"}})));
    record("POST", "/api/statement-imports/upload",
           upload(kIng, "pdf", "extras.pdf", "%PDF", "&month_year=" + month));
    // months=2 asks for this month and the one before; the check at the end relies on exactly two
    // month entries.
    const json overview =
        record("GET", "/api/statement-imports", server.get("/api/statement-imports?months=2"));
    record("GET", "/api/statement-imports/status",
           server.get(std::string("/api/statement-imports/status?bank_account_iban=") + kIng +
                      "&month_year=" + month));
    // Imports the transactions of the CSV statement uploaded above, by the statement_id its upload
    // answer returned.
    record("POST", "/api/transactions/import",
           server.post("/api/transactions/import",
                       {{"statement_document_id", imported.value("statement_id", 0LL)}}));
    // The status is read again, without recording it, to learn the import id that the delete
    // needs.
    const json status = server
                            .get(std::string("/api/statement-imports/status?bank_account_iban=") + kIng +
                                 "&month_year=" + month)
                            .json_body();
    record("DELETE", "/api/statement-imports/{import_id}",
           server.del("/api/statement-imports/" + std::to_string(status.value("import_id", 0LL))));

    // A top-level category and a subcategory: the list carries both a null and a set parent.
    const auto category = server.post("/api/transaction-categories", {{"name", "Utilitati"}});
    // Category creation answers 201, so it bypasses record(), which expects 200.
    ASSERT_EQ(category.status, 201) << category.body;
    const std::string cat = std::to_string(category.json_body()["id"].get<long long>());
    ASSERT_EQ(server.post("/api/transaction-categories", {{"name", "Apa"}, {"parent_id", std::stoll(cat)}}).status, 201);
    record("GET", "/api/transaction-categories", server.get("/api/transaction-categories"));
    record("PATCH", "/api/transaction-categories/{category_id}",
           server.patch("/api/transaction-categories/" + cat, {{"color", "#3B82F6"}}));

    ShapeCheck check(document);
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.method + " " + answer.route);
        std::string method = answer.method;
        // The description keys its methods in lower case, so POST becomes post.
        for (auto& ch : method) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Inside a JSON pointer, '/' in a key is written as ~1, so /api/clients becomes
        // ~1api~1clients and application/json becomes application~1json.
        const auto pointer =
            json::json_pointer("/paths/" + std::regex_replace(answer.route, std::regex("/"), "~1") + "/" +
                               method + "/responses/200/content/application~1json/schema");
        ASSERT_TRUE(document.contains(pointer)) << "no JSON success answer declared";
        const json& schema = document[pointer];
        // A success schema without a type would let the check accept any answer, so such a schema
        // is rejected here.
        ASSERT_TRUE(schema.contains("type"))
            << "the success answer's shape is not declared: " << schema.dump();
        EXPECT_EQ(check.problems(schema, answer.result.json_body()), std::vector<std::string>{});
    }

    // The overview's month lists are a free-form map; their entries are the status answer's shape.
    const json status_schema = document["paths"]["/api/statement-imports/status"]["get"]["responses"]["200"]
                                       ["content"]["application/json"]["schema"];
    // The current month is filled, the month before is empty: both kinds of entry are checked.
    ASSERT_EQ(overview["imports_by_month"].size(), 2u) << overview.dump();
    // The overview declares its month map free-form, so each entry in each month is checked one by
    // one against the status schema.
    for (const auto& [listed_month, entries] : overview["imports_by_month"].items())
        for (const auto& entry : entries)
            EXPECT_EQ(check.problems(status_schema, entry), std::vector<std::string>{}) << entry.dump();
}

}  // namespace
