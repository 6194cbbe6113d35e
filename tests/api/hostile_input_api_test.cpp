/*
 * Sends malformed and cross-site requests to one server shared by the HostileInput suite and pins
 * how each is refused: too-deep or out-of-range JSON, integer parameters with trailing bytes,
 * bodies that are not JSON, writes marked as coming from other sites, and requests the HTTP layer
 * itself rejects. TearDown runs after each test and requires the process to be running and
 * answering, so a crash fails the test that caused it. expect_detail_list holds the shared shape
 * of a 422 answer: one issue located under body, in a short reply that echoes nothing of a large
 * input. One test starts its own server in development mode to check which development-server
 * origins count as the same site.
 */
#include <gtest/gtest.h>

#include "support/test_server.h"

using namespace quorvel::testing;

namespace {

// Requests a careless or hostile caller sends; one server for the suite, and every test checks
// that it still answers afterwards.
class HostileInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TestServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void TearDown() override {
        ASSERT_TRUE(server_->running());
        EXPECT_EQ(server_->get("/api/businesses").status, 200);
    }

    TestServer& server() { return *server_; }

    // Creating a client answers 200, not the 201 the business endpoint gives; get<long long>
    // throws if the answer has no id.
    long long make_client(const std::string& name) {
        auto res = server().post("/api/clients", {{"name", name}, {"address", "Str. Lunga 1"}});
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body()["id"].get<long long>();
    }
    // Counts clients by exact name in the answer's 'clients' array; used to prove that refused
    // requests stored nothing.
    int clients_named(const std::string& name) {
        int n = 0;
        const json list = server().get("/api/clients").json_body();
        for (const auto& c : list["clients"]) n += c["name"] == name;
        return n;
    }

    // reserve sizes the string once for the bodies of 100000 repeats below.
    static std::string repeat(const std::string& text, size_t times) {
        std::string out;
        out.reserve(text.size() * times);
        for (size_t i = 0; i < times; ++i) out += text;
        return out;
    }

    static TestServer* server_;
};
TestServer* HostileInput::server_ = nullptr;

void expect_detail_list(const HttpResult& res, const std::string& type, const std::string& what) {
    // substr keeps the failure output readable when the body is huge.
    ASSERT_EQ(res.status, 422) << what << ": " << res.body.substr(0, 300);
    const json detail = res.json_body()["detail"];
    ASSERT_TRUE(detail.is_array()) << what;
    // Exactly one issue is expected, whatever the depth of the body.
    ASSERT_EQ(detail.size(), 1u) << what;
    EXPECT_EQ(detail[0]["type"], type) << what;
    EXPECT_EQ(detail[0]["loc"][0], "body") << what;
    EXPECT_TRUE(detail[0].contains("msg")) << what;
    // Nothing of the body comes back.
    EXPECT_LT(res.body.size(), 400u) << what;
}

}  // namespace

TEST_F(HostileInput, DeeplyNestedBodiesAreRefusedAndTheProcessLives) {
    const size_t deep = 100000;
    // The unclosed brackets are refused as too deep rather than as invalid JSON. Sixty-four arrays
    // inside the outer object are already refused while 63 are accepted below, so the limit counts
    // the object as a level: 1 + 64 = 65 levels are too deep and 1 + 63 = 64 pass.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"open brackets", repeat("[", deep)},
        {"closed brackets", repeat("[", deep) + repeat("]", deep)},
        {"objects", repeat("{\"a\":", deep) + "1" + repeat("}", deep)},
        {"deep member of a valid body", "{\"name\":\"Deep\",\"x\":" + repeat("[", deep) + repeat("]", deep) + "}"},
        {"one level too many", "{\"name\":\"Deep\",\"x\":" + repeat("[", 64) + repeat("]", 64) + "}"},
    };
    for (const auto& c : cases) {
        // Each case goes to both a business and a client endpoint.
        for (const char* path : {"/api/businesses", "/api/clients"}) {
            auto res = server().request("POST", path, c.body, "application/json");
            expect_detail_list(res, "json_too_deep", std::string(c.name) + " to " + path);
        }
    }
    // At the limit the body is read as before: unknown members are dropped.
    auto ok = server().post("/api/businesses", json::parse("{\"name\":\"Deep\",\"x\":" + repeat("[", 63) +
                                                           repeat("]", 63) + "}"));
    EXPECT_EQ(ok.status, 201) << ok.body;
}

TEST_F(HostileInput, ValidationFailuresShowTheirInputOnlyOneLevelDeep) {
    const std::string nested = repeat("[", 60) + repeat("]", 60);
    // Sixty levels stay under the depth limit, so the body parses and fails only on the missing
    // name.
    auto res = server().request("POST", "/api/businesses", "{\"nom\":" + nested + ",\"n\":1}", "application/json");
    ASSERT_EQ(res.status, 422) << res.body;
    const json issue = res.json_body()["detail"][0];
    EXPECT_EQ(issue["type"], "missing");
    // The echoed input keeps only the top level: the 60 nested arrays under 'nom' come back as an
    // empty array, while the scalar n stays.
    EXPECT_EQ(issue["input"], (json{{"nom", json::array()}, {"n", 1}}));

    res = server().request("POST", "/api/businesses", "[[[1]],2]", "application/json");
    ASSERT_EQ(res.status, 422) << res.body;
    // At the top of an array the same rule holds: [[1]] becomes [] and 2 stays.
    EXPECT_EQ(res.json_body()["detail"][0]["input"], json::parse("[[],2]"));
}

TEST_F(HostileInput, NumbersBeyondADoubleAnswer422) {
    // A 1 followed by 399 zeros, an integer literal far beyond any double.
    const std::string digits400 = "1" + std::string(399, '0');
    // Overflow is refused wherever it appears, even inside an unknown member that would otherwise
    // be dropped, and in numeric client fields; 2e308 lies just above the largest double, about
    // 1.8e308.
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"/api/businesses", R"({"name": 1e400})"},
        {"/api/businesses", R"({"name": -1e400})"},
        {"/api/businesses", "{\"name\": " + digits400 + "}"},
        {"/api/businesses", "{\"name\": \"x\", \"other\": [" + digits400 + "]}"},
        {"/api/clients", "{\"name\": \"x\", \"address\": \"y\", \"payment_due_days\": " + digits400 + "}"},
        {"/api/clients", R"({"name": "x", "address": "y", "hourly_rate": 2e308})"},
    };
    for (const auto& c : cases) {
        auto res = server().request("POST", c.path, c.body, "application/json");
        expect_detail_list(res, "json_invalid", c.body.substr(0, 60));
        // The Content-Type must be exactly application/json, with no parameter.
        EXPECT_EQ(res.header("Content-Type"), "application/json");
        EXPECT_NE(res.json_body()["detail"][0]["msg"].get<std::string>().find("number out of range"),
                  std::string::npos);
    }
    // None of the client cases left a row behind.
    EXPECT_EQ(clients_named("x"), 0);
}

// A NUL byte or anything else after the digits must not leave a number behind.
TEST_F(HostileInput, IntegerParametersAreNumbersOnlyWhenAllOfThemIs) {
    const long long id = make_client("Nul Target");
    const std::string sid = std::to_string(id);
    // Each value holds the id and something more or less: an encoded NUL with text, trailing text,
    // a lone NUL, a leading encoded space, a plus sign, a decimal part, a minus sign, a number
    // beyond 64 bits, or no digits at all. GET and DELETE must both refuse each one as int_parsing
    // at path.client_id.
    const std::vector<std::string> params = {sid + "%00abc", sid + "abc", sid + "%00", "%20" + sid, "+" + sid,
                                             sid + ".0", "-" + sid, "99999999999999999999", "abc"};
    for (const auto& param : params) {
        for (const char* method : {"GET", "DELETE"}) {
            auto res = server().request(method, "/api/clients/" + param, "", "");
            ASSERT_EQ(res.status, 422) << method << " " << param << ": " << res.body;
            const json issue = res.json_body()["detail"][0];
            EXPECT_EQ(issue["type"], "int_parsing") << param;
            EXPECT_EQ(issue["loc"], json::array({"path", "client_id"})) << param;
        }
    }
    // The plain id and a trailing slash both still reach the client, which also shows none of the
    // DELETEs above removed it.
    EXPECT_EQ(server().get("/api/clients/" + sid).status, 200);
    EXPECT_EQ(server().get("/api/clients/" + sid + "/").status, 200);

    // Query parameters and text in JSON bodies read the whole text too.
    auto query = server().get("/api/invoices-db?client_id=" + sid + "%00abc");
    ASSERT_EQ(query.status, 422) << query.body;
    EXPECT_EQ(query.json_body()["detail"][0]["loc"], json::array({"query", "client_id"}));
    // The JSON escape puts a NUL inside the text "30\0x", which must not be read as the number 30.
    auto body = server().request("POST", "/api/clients",
                                 R"({"name": "Nul Body", "address": "y", "payment_due_days": "30\u0000x"})",
                                 "application/json");
    ASSERT_EQ(body.status, 422) << body.body;
    EXPECT_EQ(body.json_body()["detail"][0]["loc"], json::array({"body", "payment_due_days"}));
    EXPECT_EQ(clients_named("Nul Body"), 0);
}

// A page of another site can send "simple" requests (text, form, multipart) without asking.
TEST_F(HostileInput, JsonEndpointsReadOnlyJsonBodies) {
    const std::string client = R"({"name": "Typed", "address": "y"})";
    const std::string form = "--x\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nTyped\r\n--x--\r\n";
    const struct {
        const char* content_type;
        int status;
        std::string body;
    } cases[] = {
        {"text/plain", 415, client},
        {"text/plain; charset=utf-8", 415, client},
        {"application/x-www-form-urlencoded", 415, "name=Typed&address=y"},
        {"multipart/form-data; boundary=x", 415, form},
        {"application/json-patch+json", 415, client},
        {"", 415, client},
        {"application/json", 200, client},
        {"application/json; charset=utf-8", 200, client},
        {"Application/JSON;charset=UTF-8", 200, client},
    };
    int created = 0;
    for (const auto& c : cases) {
        // The Content-Type comes from the case's header map while the content-type argument stays
        // empty.
        auto res = server().request("POST", "/api/clients", c.body, "", {{"Content-Type", c.content_type}});
        EXPECT_EQ(res.status, c.status) << c.content_type << ": " << res.body;
        if (c.status == 415) {
            EXPECT_EQ(res.json_body(),
                      (json{{"detail", "Unsupported Media Type: the body must be application/json"}}));
        } else {
            ++created;
        }
    }
    // The three accepted cases created exactly three clients named Typed.
    EXPECT_EQ(clients_named("Typed"), created);

    // A text-typed settings PUT answers 415 and leaves the settings as they were.
    const json before = server().get("/api/business-settings").json_body();
    auto put = server().request("PUT", "/api/business-settings", R"({"company_name": "Hijacked"})", "text/plain");
    EXPECT_EQ(put.status, 415);
    EXPECT_EQ(server().get("/api/business-settings").json_body(), before);

    // Without a body there is nothing to read: the endpoint answers as before.
    EXPECT_EQ(server().request("POST", "/api/businesses", "", "text/plain").status, 422);
}

TEST_F(HostileInput, WritesFromAnotherSiteAreForbidden) {
    const std::string own = "http://127.0.0.1:" + std::to_string(server().port());
    const struct {
        std::map<std::string, std::string> headers;
        int status;
    } cases[] = {
        {{{"Sec-Fetch-Site", "cross-site"}}, 403},
        {{{"Sec-Fetch-Site", "same-site"}}, 403},
        {{{"Sec-Fetch-Site", "same-site"}, {"Origin", "http://localhost:5173"}}, 403},
        {{{"Sec-Fetch-Site", "cross-site"}, {"Origin", own}}, 403},
        {{{"Sec-Fetch-Site", "same-origin"}}, 200},
        {{{"Sec-Fetch-Site", "same-origin"}, {"Origin", own}}, 200},
        {{{"Sec-Fetch-Site", "none"}}, 200},
    };
    int created = 0;
    for (const auto& c : cases) {
        for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) {
            const bool post = std::string(method) == "POST";
            // POST creates a client; PUT, PATCH and DELETE target an id that does not exist, so a
            // request let through answers its usual error instead of 403.
            auto res = server().request(method, post ? "/api/clients" : "/api/clients/999999",
                                        post ? R"({"name": "Fetched", "address": "y"})" : "{}", "application/json",
                                        c.headers);
            // Requests let through answer as they always did (404 or 405 for the unknown client).
            if (c.status == 403) {
                EXPECT_EQ(res.status, 403) << method << " " << c.headers.begin()->second;
                EXPECT_EQ(res.json_body(), (json{{"detail", "Forbidden"}}));
            } else {
                EXPECT_NE(res.status, 403) << method << " " << c.headers.begin()->second;
                if (post) EXPECT_EQ(res.status, 200) << res.body;
            }
            // Only POSTs that got through count: three cases allow writes, so three clients named
            // Fetched.
            created += post && res.status == 200;
        }
    }
    EXPECT_EQ(clients_named("Fetched"), created);
    // Reading stays open: a link from another site may open the program.
    EXPECT_EQ(server().get("/api/clients", {{"Sec-Fetch-Site", "cross-site"}}).status, 200);

    // An upload from another site stores nothing.
    const long long id = make_client("Upload Target");
    const std::string boundary = "----hostile-boundary";
    // A multipart form carrying one text file, sent to the documents of a real client.
    const std::string form = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"x.txt\"\r\n"
                             "Content-Type: text/plain\r\n\r\npayload\r\n--" + boundary + "--\r\n";
    const std::string docs = "/api/clients/" + std::to_string(id) + "/documents";
    for (const char* site : {"cross-site", "same-site"}) {
        auto res = server().request("POST", docs, form, "multipart/form-data; boundary=" + boundary,
                                    {{"Sec-Fetch-Site", site}});
        EXPECT_EQ(res.status, 403) << site;
    }
    // Both refused uploads left the client's documents list empty.
    EXPECT_EQ(server().get(docs).json_body(), json::array());
}

TEST(HostileInputDev, TheDevelopmentServerCountsAsTheSameSite) {
    TestServer server({.env = {{"DEV_MODE", "1"}}});
    const struct {
        std::map<std::string, std::string> headers;
        int status;
    } cases[] = {
        {{{"Sec-Fetch-Site", "same-site"}, {"Origin", "http://localhost:5173"}}, 201},
        {{{"Sec-Fetch-Site", "same-site"}, {"Origin", "http://127.0.0.1:5173"}}, 201},
        {{{"Sec-Fetch-Site", "same-origin"}, {"Origin", "http://localhost:5173"}}, 201},
        {{{"Sec-Fetch-Site", "same-site"}}, 403},
        {{{"Sec-Fetch-Site", "same-site"}, {"Origin", "http://localhost:5174"}}, 403},
        {{{"Sec-Fetch-Site", "cross-site"}, {"Origin", "http://localhost:5173"}}, 403},
    };
    for (const auto& c : cases) {
        auto res = server.post("/api/businesses", json{{"name", "Dev"}}, c.headers);
        // std::map orders keys, so with two headers the first printed is Origin and the last
        // Sec-Fetch-Site.
        EXPECT_EQ(res.status, c.status) << c.headers.begin()->second << " "
                                        << (c.headers.size() > 1 ? c.headers.rbegin()->second : "");
    }
}

// Requests the HTTP library refuses before they reach the application answer in the same form.
TEST_F(HostileInput, RefusalsOfTheServerItselfCarryADetail) {
    const struct {
        const char* name;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string method;
        int status;
        const char* detail;
    } cases[] = {
        {"long URL", "/api/clients?q=" + std::string(9000, 'a'), {}, "GET", 414, "URI Too Long"},
        {"long header", "/api/clients", {{"X-Padding", std::string(9000, 'a')}}, "GET", 400, "Bad Request"},
        {"unknown method", "/api/clients", {}, "BREW", 400, "Bad Request"},
        {"bad range", "/api/clients", {{"Range", "bytes=z-1"}}, "GET", 416, "Range Not Satisfiable"},
    };
    for (const auto& c : cases) {
        auto res = server().request(c.method, c.path, "", "", c.headers);
        EXPECT_EQ(res.status, c.status) << c.name;
        EXPECT_EQ(res.header("Content-Type"), "application/json") << c.name;
        // Compared against dump(), so the body must match the serialized object byte for byte,
        // spacing and key order included.
        EXPECT_EQ(res.body, json({{"detail", c.detail}}).dump()) << c.name;
    }
    // Answers that have a body of their own keep it.
    auto missing = server().get("/api/nothing-here");
    // Application answers that already carry a detail keep their own text.
    EXPECT_EQ(missing.json_body(), (json{{"detail", "Not Found"}}));
}
