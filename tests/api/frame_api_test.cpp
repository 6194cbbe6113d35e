/*
 * Checks the HTTP frame around the application: how unknown paths, wrong methods and validation
 * failures are answered, which Host and Origin headers may reach the API, and how the front-end
 * build is served from disk or replaced by a development-mode page. The Frame fixture shares one
 * server among its tests, while each FrontEnd test starts its own server with environment
 * variables or arguments that choose where the build is looked for. make_resources writes a
 * resource folder holding a small build, the migrations copied from the source tree, and a file
 * outside the build that must never be served.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// One server for the read-only checks of this file.
class Frame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TestServer(); }
    // Resetting the pointer after delete leaves no dangling value behind.
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static TestServer* server_;
};
TestServer* Frame::server_ = nullptr;

}  // namespace

TEST_F(Frame, UnknownPathAndWrongMethodAnswerWithDetail) {
    auto missing = server_->get("/api/nothing-here");
    EXPECT_EQ(missing.status, 404);
    // Unknown routes and wrong methods still answer with a JSON object holding a detail string.
    EXPECT_EQ(missing.json_body(), (json{{"detail", "Not Found"}}));

    auto wrong = server_->del("/api/businesses");
    EXPECT_EQ(wrong.status, 405);
    EXPECT_EQ(wrong.json_body(), (json{{"detail", "Method Not Allowed"}}));
    // The 405 names the allowed methods in an Allow header, which must include GET for this path.
    EXPECT_NE(wrong.header("Allow").find("GET"), std::string::npos);
}

TEST_F(Frame, ValidationFailuresAnswer422WithLocatedDetails) {
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        json loc;
        const char* type;
    };
    // Each case pins the location and type of the first issue: a missing member points at
    // body.name, an empty body at body itself, a wrong JSON type at the member, truncated JSON at
    // body plus a numeric position, a top-level array at body, a non-integer path segment at
    // path.business_id, and an unknown member on PUT still reports the missing name.
    const Case cases[] = {
        {"POST", "/api/businesses", "{}", json::array({"body", "name"}), "missing"},
        {"POST", "/api/businesses", "", json::array({"body"}), "missing"},
        {"POST", "/api/businesses", "{\"name\": 5}", json::array({"body", "name"}), "string_type"},
        {"POST", "/api/businesses", "{\"name\": ", json::array({"body", 10}), "json_invalid"},
        {"POST", "/api/businesses", "[1]", json::array({"body"}), "model_attributes_type"},
        {"POST", "/api/businesses/abc/activate", "", json::array({"path", "business_id"}), "int_parsing"},
        {"PUT", "/api/businesses/1", "{\"nom\": \"x\"}", json::array({"body", "name"}), "missing"},
    };
    for (const auto& c : cases) {
        // The body text goes out unchanged, so invalid JSON reaches the server as written, always
        // with the JSON content type.
        auto res = server_->request(c.method, c.path, c.body, "application/json");
        ASSERT_EQ(res.status, 422) << c.path << " " << c.body << ": " << res.body;
        auto detail = res.json_body()["detail"];
        ASSERT_TRUE(detail.is_array());
        ASSERT_FALSE(detail.empty());
        EXPECT_EQ(detail[0]["loc"], c.loc) << c.body;
        EXPECT_EQ(detail[0]["type"], c.type) << c.body;
        // msg and input only have to be present; their text is not pinned.
        EXPECT_TRUE(detail[0].contains("msg"));
        EXPECT_TRUE(detail[0].contains("input"));
    }
}

// The checkout's own build may exist: point the program at a folder that has none.
TEST(FrontEnd, WithoutABuildTheHomePageExplainsAndTheApiStillWorks) {
    // TempDir gives an empty folder, so the dist path inside it does not exist.
    TempDir nowhere;
    TestServer server({.env = {{"QUORVEL_WEB_DIR", (nowhere.path() / "dist").string()}}});
    auto home = server.get("/");
    // Without a build the home page answers 500 with an HTML page of instructions, while the API
    // keeps working and asset paths answer 404.
    EXPECT_EQ(home.status, 500);
    EXPECT_NE(home.body.find("Error: React build not found"), std::string::npos);
    EXPECT_NE(home.body.find("Please build the React app first:"), std::string::npos);
    EXPECT_NE(home.header("Content-Type").find("text/html"), std::string::npos);
    EXPECT_EQ(server.get("/api/businesses").status, 200);
    EXPECT_EQ(server.get("/assets/app.js").status, 404);
}

// A web page the user visits must not reach the books: DNS rebinding shows up as a foreign
// Host, a cross-site form or fetch as a foreign Origin.
TEST_F(Frame, ForeignHostOrOriginIsForbidden) {
    const std::string own = "http://127.0.0.1:" + std::to_string(server_->port());
    const std::string own_host = "127.0.0.1:" + std::to_string(server_->port());
    struct Case {
        const char* method;
        std::map<std::string, std::string> headers;
        int status;
    };
    // A GET is refused only for a foreign Host, including the loopback address with another port;
    // localhost with the server's port passes, and so does a GET with a foreign Origin. A POST is
    // also refused for any Origin but the server's own, including 'null' and the development
    // server's port 5173 while development mode is off; a POST without Origin passes.
    const std::vector<Case> cases = {
        {"GET", {{"Host", "evil.example:" + std::to_string(server_->port())}}, 403},
        {"GET", {{"Host", "127.0.0.1:1"}}, 403},
        {"GET", {{"Host", "localhost:" + std::to_string(server_->port())}}, 200},
        {"GET", {{"Origin", "http://evil.example"}}, 200},
        {"POST", {{"Origin", "http://evil.example"}}, 403},
        {"POST", {{"Origin", "null"}}, 403},
        {"POST", {{"Origin", "http://localhost:5173"}}, 403},
        {"POST", {{"Origin", own}}, 201},
        {"POST", {}, 201},
    };
    for (const auto& c : cases) {
        const bool post = std::string(c.method) == "POST";
        // GET cases send an empty body; POST cases create a business named Guarded.
        auto res = server_->request(c.method, "/api/businesses", post ? R"({"name":"Guarded"})" : "",
                                    "application/json", c.headers);
        // Prints the first header's value, which is the only header each case has.
        EXPECT_EQ(res.status, c.status) << c.method << " " << (c.headers.empty() ? "" : c.headers.begin()->second);
        if (c.status == 403) {
            EXPECT_EQ(res.json_body(), (json{{"detail", "Forbidden"}}));
        }
    }
    // Nothing forbidden was written.
    int guarded = 0;
    // A json comparison yields a bool that adds as 0 or 1. The two accepted POSTs make 2, so none
    // of the three refused ones wrote.
    for (const auto& b : server_->get("/api/businesses").json_body()) guarded += b["name"] == "Guarded";
    EXPECT_EQ(guarded, 2);
    (void)own_host;
}

namespace {

// A resource directory with a front-end build beside the schema steps.
fs::path make_resources(const fs::path& root) {
    // The folder is later given to the server through QUORVEL_RESOURCE_DIR; the build goes under
    // src/web/html/react/dist and the migrations are copied from the source tree.
    fs::create_directories(root / "src/web/html/react/dist/assets/sub");
    fs::create_directories(root / "src/backend/persistence");
    fs::copy(fs::path(QUORVEL_SOURCE_DIR) / "src/backend/persistence/migrations",
             root / "src/backend/persistence/migrations", fs::copy_options::recursive);
    std::ofstream(root / "src/web/html/react/dist/index.html") << "<!doctype html><title>Quorvel</title>";
    std::ofstream(root / "src/web/html/react/dist/assets/app.js") << "console.log('ș');";
    std::ofstream(root / "src/web/html/react/dist/assets/app.css") << "body{}";
    std::ofstream(root / "src/web/html/react/dist/assets/sub/logo.svg") << "<svg/>";
    // secret.txt sits at the root, outside dist, as the target of the traversal paths below.
    std::ofstream(root / "secret.txt") << "not for the web";
    return root;
}

}  // namespace

TEST(FrontEnd, ServesThePageAndAssetsWithTheirTypesAndNothingOutsideThem) {
    TempDir resources;
    make_resources(resources.path());
    TestServer server({.env = {{"QUORVEL_RESOURCE_DIR", resources.path().string()}}});

    // With a build present the home page is the built index.html, byte for byte.
    auto home = server.get("/");
    EXPECT_EQ(home.status, 200);
    EXPECT_EQ(home.body, "<!doctype html><title>Quorvel</title>");

    const std::pair<const char*, const char*> assets[] = {
        {"/assets/app.js", "text/javascript"},
        {"/assets/app.css", "text/css"},
        {"/assets/sub/logo.svg", "image/svg+xml"},
    };
    for (const auto& [path, type] : assets) {
        auto res = server.get(path);
        EXPECT_EQ(res.status, 200) << path;
        // rfind(type, 0) == 0 checks that the Content-Type starts with the type, leaving room for
        // a charset parameter.
        EXPECT_EQ(res.header("Content-Type").rfind(type, 0), 0u) << path << ": " << res.header("Content-Type");
    }
    // Literal and percent-encoded '..' segments must both stay inside the assets folder; a missing
    // file and a directory also answer 404.
    for (const char* path : {"/assets/../../../secret.txt", "/assets/%2e%2e/%2e%2e/%2e%2e/secret.txt",
                             "/assets/missing.js", "/assets/sub"}) {
        EXPECT_EQ(server.get(path).status, 404) << path;
    }
    // Assets answer only reads: a POST gets 405.
    EXPECT_EQ(server.post("/assets/app.js", json::object()).status, 405);
}

TEST(FrontEnd, DevModeRedirectsToTheDevelopmentServerEvenWithABuild) {
    TempDir resources;
    make_resources(resources.path());
    TestServer server({.env = {{"QUORVEL_RESOURCE_DIR", resources.path().string()}, {"DEV_MODE", "1"}}});
    auto home = server.get("/");
    EXPECT_EQ(home.status, 200);
    // In development mode the home page is a script page pointing at port 5173 instead of the
    // built index.html.
    EXPECT_NE(home.body.find("<script>"), std::string::npos);
    EXPECT_NE(home.body.find(":5173"), std::string::npos);
    // The development server's pages may write to the API.
    auto res = server.post("/api/businesses", json{{"name", "Dev"}}, {{"Origin", "http://localhost:5173"}});
    EXPECT_EQ(res.status, 201);
}

TEST(FrontEnd, DevFlagIsRemovedBeforeTheApplicationLoads) {
    // Without a build, only development mode would answer the home page with 200.
    TempDir nowhere;
    // The expected 500 is the same no-build answer as in the first FrontEnd test, so --dev on the
    // command line must not turn development mode on.
    TestServer server({.env = {{"QUORVEL_WEB_DIR", (nowhere.path() / "dist").string()}}, .args = {"--dev"}});
    auto home = server.get("/");
    EXPECT_EQ(home.status, 500) << "--dev must not switch the home page to development mode";
}
