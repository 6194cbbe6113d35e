// Cloud sign-in against stand-ins for the cloud, its login page and the token service. The whole
// program runs inside a private D-Bus session with a keyring of its own (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "adapters/credential_store/secret_service_store.h"
#include "support/anaf_messages.h"
#include "support/cloud_account_stand_in.h"
#include "support/sellable_invoice.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The user whose two token strings are searched for in logs and files later, so both must be
// distinctive.
const CloudAccountStandIns::User kAna{"id-token-ana-7f3c", "refresh-token-ana-91d2", "ana@example.ro", "Ana Popescu"};

// What the program keeps in the Secret Service, read and written the way the program does.
struct Keyring {
    // The program's own Secret Service adapter, so the test reads and writes exactly the entries
    // the program uses inside the session keyring.
    quorvel::SecretServiceStore store;
    std::optional<std::string> get(const std::string& entry) { return store.get(entry); }
    // Writes the three entries a session is restored from, letting a test start the server already
    // signed in without going through the browser.
    void keep(const std::string& refresh_token, const std::string& email, const std::string& name) {
        store.put("firebase_refresh_token", refresh_token);
        store.put("firebase_email", email);
        store.put("firebase_name", name);
    }
    // The keyring outlives each server, so SetUp and TearDown both clear it to keep one test's
    // session out of the next.
    void clear() {
        for (const char* entry : {"firebase_refresh_token", "firebase_email", "firebase_name"}) store.erase(entry);
    }
};

bool connection_refused(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Any nonzero return from connect counts as refused, meaning nothing accepted on that loopback
    // port.
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0;
    ::close(fd);
    return refused;
}

// A plain GET on the loopback callback port, as the browser sends it.
HttpResult get_callback(int port, const std::string& target) {
    // A raw socket rather than an HTTP client, so the request carries exactly the request line and
    // headers built below.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    HttpResult result;
    // On connect failure the result is returned untouched, which makes the caller's status check
    // fail.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return result;
    }
    // Connection: close makes the server end the connection after replying, and that close is what
    // ends the recv loop.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), 0);
    std::string raw;
    char buf[4096];
    // Reads until recv returns zero, when the peer has closed, or a negative value on error.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) raw.append(buf, static_cast<size_t>(n));
    ::close(fd);
    std::smatch m;
    // Status from the status line; for example, "HTTP/1.1 404 Not Found" gives 404.
    if (std::regex_search(raw, m, std::regex(R"(^HTTP/1\.1 (\d{3}))"))) result.status = std::stoi(m[1]);
    // Without a blank line, find returns npos, substr keeps the whole response as head, and the
    // body stays empty.
    const size_t head_end = raw.find("\r\n\r\n");
    const std::string head = raw.substr(0, head_end);
    // Every header line is matched after its leading CRLF, so the status line never matches;
    // "\r\nContent-Type: text/html" yields the key Content-Type with the value text/html.
    std::regex header(R"(\r\n([^:\r\n]+):\s*([^\r\n]*))");
    for (auto it = std::sregex_iterator(head.begin(), head.end(), header); it != std::sregex_iterator(); ++it)
        result.headers.emplace((*it)[1].str(), (*it)[2].str());
    // Skips the four bytes of the CRLF CRLF separator.
    if (head_end != std::string::npos) result.body = raw.substr(head_end + 4);
    return result;
}

// Polls pred every 50 ms until it holds or the limit passes; the final call after the deadline
// still counts a predicate that became true during the last sleep.
template <typename Pred>
bool eventually(Pred pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pred();
}

class CloudSignIn : public ::testing::Test {
protected:
    void SetUp() override { keyring.clear(); }
    void TearDown() override { keyring.clear(); }

    // The program with the stand-ins as its services and the fake browser; `follow` makes the
    // browser go through the login page to the callback as a user would.
    std::unique_ptr<TestServer> start(bool follow, std::optional<fs::path> base_dir = std::nullopt) {
        // stand_ins.env() supplies the service URLs; BROWSER swaps in a script that records each
        // opened URL in browser_log and, with FOLLOW set to 1, carries on to the callback.
        auto env = stand_ins.env();
        env["BROWSER"] = std::string(QUORVEL_SOURCE_DIR) + "/tests/support/fake_browser.sh";
        env["QUORVEL_TEST_BROWSER_LOG"] = browser_log.string();
        env["QUORVEL_TEST_BROWSER_FOLLOW"] = follow ? "1" : "0";
        // Passing the same base_dir to successive starts keeps the program's data across a
        // restart; nullopt leaves the choice to TestServer.
        return std::make_unique<TestServer>(TestServer::Options{.env = env, .base_dir = base_dir});
    }

    // The URL the program asked the browser to show, once it has.
    std::string opened_url() {
        std::string line;
        // Rereads the whole log on every poll and keeps its last line, so it returns the newest
        // URL; if nothing appears within 20 s, the result is an empty string.
        eventually([&] {
            std::ifstream in(browser_log);
            std::string last;
            while (std::getline(in, last)) line = last;
            return !line.empty();
        });
        return line;
    }

    int callback_port() {
        std::smatch m;
        const std::string url = opened_url();
        if (!std::regex_search(url, m, std::regex(R"(callback=http://127\.0\.0\.1:(\d+)/callback$)"))) return 0;
        return std::stoi(m[1]);
    }

    // Uses EXPECT rather than ASSERT because ASSERT_* only compiles in functions returning void;
    // this also lets it run inside eventually lambdas.
    static json status(TestServer& server) {
        auto res = server.get("/api/auth/status");
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body();
    }

    // Declaration order matters: scratch is constructed before browser_log, which is initialised
    // from scratch.path().
    CloudAccountStandIns stand_ins;
    Keyring keyring;
    TempDir scratch;
    fs::path browser_log = scratch.path() / "browser.log";
};

// The full status object with no session: each nullable field is null and both flags are false.
const json kSignedOut = {{"is_signed_in", false}, {"email", nullptr},          {"name", nullptr},
                         {"anaf_connected", false}, {"anaf_cif", nullptr}, {"anaf_expires_at", nullptr}};

}  // namespace

TEST_F(CloudSignIn, SignInThroughTheBrowserLastsAcrossARestartUntilSignOut) {
    stand_ins.sign_in_as(kAna);
    // The cif arrives as a number here, but the status endpoint is expected to report it as the
    // string "12345678".
    stand_ins.set_anaf_status({200, R"({"connected": true, "cif": 12345678, "expires_at": "2027-03-01T10:00:00Z"})"});
    TempDir base;
    auto server = start(true, base.path());
    // reg_number carries an RO prefix that the cif sent to the cloud must lack, as checked below.
    ASSERT_EQ(server->put("/api/business-settings", {{"company_name", "Ana SRL"}, {"reg_number", "RO12345678"}}).status, 200);
    EXPECT_EQ(status(*server), kSignedOut);

    // The start call answers at once; sign-in finishes in the background after the browser
    // follows, hence the polling.
    auto res = server->post("/api/auth/google/start", json::object());
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"status", "started"}}));
    ASSERT_TRUE(eventually([&] { return status(*server)["is_signed_in"] == true; })) << server->output();

    EXPECT_EQ(status(*server), (json{{"is_signed_in", true}, {"email", "ana@example.ro"}, {"name", "Ana Popescu"},
                                     {"anaf_connected", true}, {"anaf_cif", "12345678"},
                                     {"anaf_expires_at", "2027-03-01T10:00:00Z"}}));
    // The first cloud request exchanges the callback's ID token at /firebase-login, and the last
    // queries the ANAF status with the bare cif.
    const auto api_requests = stand_ins.api().requests();
    ASSERT_FALSE(api_requests.empty());
    EXPECT_EQ(api_requests.front().path, "/firebase-login");
    EXPECT_EQ(api_requests.front().headers.at("authorization"), "Bearer " + kAna.id_token);
    EXPECT_EQ(api_requests.back().path, "/anaf/oauth/status");
    EXPECT_EQ(api_requests.back().values("cif"), std::vector<std::string>{"12345678"}) << "the RO prefix is dropped";
    EXPECT_EQ(keyring.get("firebase_refresh_token"), kAna.refresh_token);
    EXPECT_EQ(keyring.get("firebase_email"), kAna.email);
    EXPECT_EQ(keyring.get("firebase_name"), kAna.name);
    // A fresh sign-in uses the ID token from the callback directly, so no refresh happens.
    EXPECT_EQ(stand_ins.refresh_count(), 0u);

    // After a restart the session comes back through the refresh token alone.
    server->stop();
    // The server is stopped before its output is read, so the whole log of the first run is
    // captured.
    const std::string first_output = server->output();
    // With follow off, only the keyring can restore the session; this takes one refresh, whose
    // renewed ID token becomes the bearer.
    server = start(false, base.path());
    EXPECT_EQ(status(*server)["email"], "ana@example.ro");
    EXPECT_EQ(stand_ins.refresh_count(), 1u);
    EXPECT_EQ(stand_ins.api().requests().back().headers.at("authorization"), "Bearer " + kAna.id_token + "-renewed");

    // The ID tokens never reach a log or a file.
    for (const std::string& log : {first_output, server->output()}) {
        EXPECT_EQ(log.find(kAna.id_token), std::string::npos) << log;
        EXPECT_EQ(log.find(kAna.refresh_token), std::string::npos) << log;
    }
    // Searches for the prefix "id-token-ana" rather than the whole token, so both the original and
    // the renewed ID token are caught in any regular file.
    for (const auto& entry : fs::recursive_directory_iterator(base.path())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("id-token-ana"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(kAna.refresh_token), std::string::npos) << entry.path();
    }

    // Logout answers 204 with an empty body and erases all three keyring entries.
    res = server->post("/api/auth/logout", json::object());
    EXPECT_EQ(res.status, 204);
    EXPECT_TRUE(res.body.empty());
    EXPECT_EQ(status(*server), kSignedOut);
    for (const char* entry : {"firebase_refresh_token", "firebase_email", "firebase_name"})
        EXPECT_EQ(keyring.get(entry), std::nullopt) << entry;
    server->stop();
    // With the keyring emptied, the third start attempts no refresh, so the count stays at 1.
    server = start(false, base.path());
    EXPECT_EQ(status(*server), kSignedOut);
    EXPECT_EQ(stand_ins.refresh_count(), 1u) << "nothing is left to restore";
}

// The callback listener takes one request on the loopback address, then nothing listens.
TEST_F(CloudSignIn, TheCallbackTakesExactlyOneRequest) {
    stand_ins.sign_in_as(kAna);
    struct Case {
        std::string target;
        int status;
        bool signed_in;
    };
    // Each case starts a new flow. The cases are a wrong path, a missing id_token, a token the
    // cloud rejects, and the genuine tokens with a repeated email key. Whatever a case holds, its
    // listener closes after that one request.
    const Case cases[] = {
        {"/favicon.ico", 404, false},
        {"/callback?refresh_token=r&email=e%40x.ro", 200, false},
        {"/callback?id_token=forged-token&refresh_token=r", 200, false},
        {"/callback?id_token=" + kAna.id_token + "&refresh_token=" + kAna.refresh_token +
             "&email=ana%40example.ro&name=Ana+Popescu&email=second%40x.ro", 200, true},
    };
    // One server for every case, so the log check after the loop sees the failures of the earlier
    // flows.
    auto server = start(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Removing the log makes opened_url wait for this flow's URL instead of returning the
        // previous one.
        fs::remove(browser_log);
        ASSERT_EQ(server->post("/api/auth/google/start", json::object()).status, 200);
        const std::string url = opened_url();
        // rfind with position 0 returning 0 is a prefix test.
        EXPECT_EQ(url.rfind(stand_ins.web().url() + "/login?callback=http://127.0.0.1:", 0), 0u) << url;
        const int port = callback_port();
        // The port must fall in 51234–51299, the range that NoFreeCallbackPortAnswers500 fills.
        ASSERT_GE(port, 51234);
        ASSERT_LE(port, 51299);

        auto res = get_callback(port, c.target);
        EXPECT_EQ(res.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(res.header("Content-Type"), "text/html; charset=utf-8");
            EXPECT_EQ(res.body,
                      "<html><body><h2>Autentificare reusita!</h2><p>Puteti inchide aceasta fereastra.</p>"
                      "<script>window.close();</script></body></html>");
        } else {
            EXPECT_TRUE(res.body.empty()) << res.body;
        }
        EXPECT_TRUE(eventually([&] { return connection_refused(port); }, std::chrono::seconds(10)))
            << "a second request must find nothing listening";
        if (c.signed_in) {
            EXPECT_TRUE(eventually([&] { return status(*server)["is_signed_in"] == true; }));
            EXPECT_EQ(status(*server)["email"], "ana@example.ro") << "the first value of a repeated key counts";
        } else {
            // An unwanted sign-in cannot be ruled out by polling, so the test waits 300 ms before
            // checking it is still signed out.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(status(*server), kSignedOut);
        }
    }
    // The log must show both a flow that ended without signing in and the forged token refused
    // with 401.
    EXPECT_TRUE(eventually([&] {
        const std::string log = server->output();
        return log.find("Google auth flow timed out or was cancelled") != std::string::npos &&
               log.find("Failed to save auth tokens: Cloud token validation failed: 401") != std::string::npos;
    })) << server->output();
    EXPECT_EQ(server->output().find("forged-token"), std::string::npos) << "tokens stay out of the log";
}

TEST_F(CloudSignIn, NoFreeCallbackPortAnswers500) {
    std::vector<int> held;
    // Binds and listens on every port of the range so the program finds none free.
    for (int port = 51234; port <= 51299; ++port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Earlier sign-ins leave connections in TIME_WAIT on these ports.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 1) == 0)
            held.push_back(fd);
        else
            ::close(fd);  // somebody else holds it: busy all the same
    }
    auto server = start(false);
    auto res = server->post("/api/auth/google/start", json::object());
    // The ports are released as soon as the response is in, so the range is free again for other
    // tests.
    for (int fd : held) ::close(fd);
    EXPECT_EQ(res.status, 500);
    // The detail contains an en dash between the bounds, and the comparison is byte for byte.
    EXPECT_EQ(res.json_body(), (json{{"detail", "No free port found in range 51234–51299"}}));
    // No browser log means the program gave up before opening a browser.
    EXPECT_FALSE(fs::exists(browser_log)) << "no browser is opened without a listener";
}

// A kept session is renewed at start; a token expiring within five minutes is renewed before use.
TEST_F(CloudSignIn, KeptSessionIsRestoredAndRenewedNearItsExpiry) {
    struct Case {
        long long lifetime;
        size_t refreshes_after_status;
    };
    // A 200 s token is within five minutes of expiry, so it is renewed again on use, making 2
    // refreshes; a 400 s token stays valid, making 1.
    for (const Case c : {Case{200, 2}, Case{400, 1}}) {
        SCOPED_TRACE(c.lifetime);
        // Clearing the recorded requests makes front() the first token request of this case.
        stand_ins.tokens().clear_requests();
        stand_ins.add_refresh_token("kept-refresh", "kept-id-" + std::to_string(c.lifetime), c.lifetime);
        keyring.keep("kept-refresh", "ion@example.ro", "Ion");
        auto server = start(false);
        EXPECT_EQ(status(*server)["is_signed_in"], true);
        EXPECT_EQ(stand_ins.refresh_count(), c.refreshes_after_status);
        const auto first = stand_ins.tokens().requests().front();
        EXPECT_EQ(first.values("key"), std::vector<std::string>{CloudAccountStandIns::kApiKey});
        EXPECT_EQ(first.headers.at("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(first.body, "grant_type=refresh_token&refresh_token=kept-refresh");
    }
}

// This refresh token was never added to stand_ins, so the token service refuses it with 400 and
// the program erases the kept entries.
TEST_F(CloudSignIn, KeptSessionTheTokenServiceRefusesIsForgotten) {
    keyring.keep("revoked-refresh", "ion@example.ro", "Ion");
    auto server = start(false);
    EXPECT_EQ(status(*server), kSignedOut);
    for (const char* entry : {"firebase_refresh_token", "firebase_email", "firebase_name"})
        EXPECT_EQ(keyring.get(entry), std::nullopt) << entry;
    EXPECT_TRUE(eventually([&] {
        return server->output().find("Could not restore cloud auth from keychain (token may be expired): "
                                     "Token refresh failed: 400") != std::string::npos;
    })) << server->output();
}

// Before any session, connect answers 400, and a body without cif answers 422.
TEST_F(CloudSignIn, ConnectingAnafAsksTheCloudForTheAuthorisationPage) {
    auto server = start(false);
    auto res = server->post("/api/auth/anaf/connect", {{"cif", "12345678"}});
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Not signed in to cloud account"}}));
    EXPECT_EQ(server->post("/api/auth/anaf/connect", json::object()).status, 422);

    stand_ins.add_refresh_token("kept-refresh", "kept-id", 3600);
    keyring.keep("kept-refresh", "ion@example.ro", "Ion");
    server->stop();
    // The restart lets the program restore the session that was just put in the keyring.
    server = start(false);
    struct Case {
        StandInReply cloud;
        int status;
        json body;
    };
    // A successful reply is relayed; a cloud error becomes 400 quoting the cloud's status and
    // body; a reply without authorization_url becomes 400 quoting that reply.
    const Case cases[] = {
        {{200, R"({"authorization_url": "https://logincert.anaf.ro/authorize?client=q"})"}, 200,
         {{"authorization_url", "https://logincert.anaf.ro/authorize?client=q"}}},
        {{500, R"({"detail": "boom"})"}, 400, {{"detail", R"(Cloud server returned 500: {"detail": "boom"})"}}},
        {{200, R"({"url": "x"})"}, 400, {{"detail", R"(No authorization_url in response: {"url": "x"})"}}},
    };
    for (const auto& c : cases) {
        stand_ins.set_anaf_start(c.cloud);
        res = server->post("/api/auth/anaf/connect", {{"cif", "12345678"}});
        EXPECT_EQ(res.status, c.status) << res.body;
        EXPECT_EQ(res.json_body(), c.body);
        // Every case, failures included, must have sent the cif and the kept, unrenewed ID token.
        const auto sent = stand_ins.api().requests().back();
        EXPECT_EQ(sent.path, "/anaf/oauth/start");
        EXPECT_EQ(sent.values("cif"), std::vector<std::string>{"12345678"});
        EXPECT_EQ(sent.headers.at("authorization"), "Bearer kept-id");
    }
}

TEST_F(CloudSignIn, AnUnreachableCloudIsReportedNotRaised) {
    stand_ins.add_refresh_token("kept-refresh", "kept-id", 3600);
    keyring.keep("kept-refresh", "ion@example.ro", "Ion");
    // Nothing listens on this port, so cloud API calls fail to connect while the token service
    // still answers.
    auto env_port = unused_loopback_port();
    auto env = stand_ins.env();
    env["QUORVEL_CLOUD_API_URL"] = "http://127.0.0.1:" + std::to_string(env_port);
    TestServer server(TestServer::Options{.env = env});
    ASSERT_EQ(server.put("/api/business-settings", {{"company_name", "Ion SRL"}, {"reg_number", "RO12345678"}}).status, 200);
    auto res = server.get("/api/auth/status");
    ASSERT_EQ(res.status, 200);
    // Still signed in, because the refresh goes to the token service; the unreachable API only
    // leaves anaf_connected false and a log line.
    EXPECT_EQ(res.json_body()["is_signed_in"], true);
    EXPECT_EQ(res.json_body()["anaf_connected"], false);
    EXPECT_TRUE(eventually([&] { return server.output().find("Could not fetch ANAF status: ") != std::string::npos; }))
        << server.output();
    res = server.post("/api/auth/anaf/connect", {{"cif", "12345678"}});
    EXPECT_EQ(res.status, 400);
    // Only the prefix is fixed; the rest carries the connection error text.
    EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind("Could not reach cloud server: ", 0), 0u) << res.body;
}

TEST_F(CloudSignIn, SignedInTheSynchronisationGoesThroughTheCloudWhateverCertificateIsNamed) {
    stand_ins.add_refresh_token("kept-refresh", "kept-id", 3600);
    keyring.keep("kept-refresh", "ion@example.ro", "Ion");
    // Two messages are listed, but only 301 can be downloaded; 302 gets a 404.
    const json kept = anaf_message(1), gone = anaf_message(2);
    const std::string xml = ubl_invoice("FUR-1", "RON", "119.00");
    // The handler captures kept, gone and xml by reference; they are declared before server and so
    // outlive it.
    stand_ins.set_other_api([&](const StandInRequest& r) -> StandInReply {
        if (r.path == "/efactura/messages") return {200, anaf_list({kept, gone})};
        if (r.path == "/efactura/messages/301/download") return {200, message_zip(kept, xml), "application/zip"};
        return {404, R"({"detail": "Message not found"})"};
    });
    TestServer server(TestServer::Options{.env = stand_ins.env()});
    ASSERT_EQ(server.put("/api/business-settings", {{"company_name", "Ion SRL"}, {"reg_number", "RO12345678"}}).status, 200);

    auto res = server.post("/api/efactura/sync", {{"cert_label", "Nobody"}, {"days", 5}});
    ASSERT_EQ(res.status, 200) << res.body << server.output();
    // The failed download of 302 is not counted in errors, and the sync still reports success.
    EXPECT_EQ(res.json_body(), (json{{"total_fetched", 2}, {"new_messages", 2}, {"updated_messages", 0},
                                     {"errors", 0}, {"success", true}}));
    std::vector<std::string> asked;
    for (const auto& r : stand_ins.api().requests()) {
        if (r.path.rfind("/efactura/", 0) != 0) continue;
        EXPECT_EQ(r.headers.at("authorization"), "Bearer kept-id") << r.path;
        EXPECT_EQ(r.values("cif"), std::vector<std::string>{"12345678"}) << r.path;
        // Records each path with its days value, for example "/efactura/messages?days=5".
        asked.push_back(r.path + (r.values("days").empty() ? "" : "?days=" + r.values("days")[0]));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/efactura/messages?days=5", "/efactura/messages/301/download",
                                               "/efactura/messages/302/download"}));
    std::map<std::string, std::string> status;
    const auto listed = server.get("/api/efactura/messages");
    ASSERT_EQ(listed.status, 200) << listed.body;
    const json messages = listed.json_body()["messages"];
    for (const auto& m : messages)
        status[m["message_id"].get<std::string>()] = m["status"].get<std::string>();
    EXPECT_EQ(status, (std::map<std::string, std::string>{{"301", "downloaded"}, {"302", "new"}}))
        << "a message the cloud does not have waits for the next run";
    // The downloaded invoice is served back as exactly the XML inside the zip.
    EXPECT_EQ(server.get("/api/invoices/FUR-1/file/xml?source=EFACTURA_RECEIVED").body, xml);
    EXPECT_TRUE(server.output_has("Message 302 not found on cloud"));
}

TEST_F(CloudSignIn, SignedInTheCloudRelaysTheUploadAndItsState) {
    stand_ins.add_refresh_token("kept-refresh", "kept-id", 3600);
    keyring.keep("kept-refresh", "ion@example.ro", "Ion");
    // Guards state, which the handler reads on the server's thread while the test rewrites it.
    std::mutex mutex;
    std::string state = "in prelucrare";
    stand_ins.set_other_api([&](const StandInRequest& r) -> StandInReply {
        std::lock_guard lock(mutex);
        // Upload returns index 7001; its status names download 8001, whose zip holds the error
        // detail.
        if (r.method == "POST" && r.path == "/efactura/upload")
            return {200, R"(<header xmlns="mfp:anaf:dgti:spv:respUploadFisier:v1" ExecutionStatus="0" index_incarcare="7001"/>)",
                    "application/xml"};
        if (r.path == "/efactura/upload/7001/status")
            return {200, R"(<header xmlns="mfp:anaf:dgti:efactura:stareMesajFactura:v1" stare=")" + state +
                             R"(" id_descarcare="8001"/>)", "application/xml"};
        if (r.path == "/efactura/messages/8001/download")
            return {200, zip_bytes({{"8001.xml", R"(<header><Error errorMessage="E: cota TVA gresita"/></header>)"}}),
                    "application/zip"};
        return {404, R"({"detail": "Not Found"})"};
    });
    TestServer server(TestServer::Options{.env = stand_ins.env()});
    SellableInvoices invoices(server);
    const int64_t id = invoices.create("F-7");
    const std::string path = "/api/invoices-db/" + std::to_string(id);

    auto res = server.post(path + "/upload-to-efactura", json::object());
    ASSERT_EQ(res.status, 200) << res.body << server.output();
    EXPECT_EQ(res.json_body()["upload_id"], "7001");
    StandInRequest sent;
    for (const auto& r : stand_ins.api().requests())
        if (r.path == "/efactura/upload") sent = r;
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer kept-id");
    EXPECT_EQ(sent.values("cif"), std::vector<std::string>{"12345678"});
    EXPECT_EQ(sent.values("standard"), std::vector<std::string>{"UBL"});
    // The uploaded body must be the invoice XML the program serves for F-7.
    EXPECT_EQ(sent.body, server.get("/api/invoices/F-7/file/xml").body);

    EXPECT_EQ(server.get(path + "/efactura-status").json_body()["state"], "in prelucrare");
    {
        std::lock_guard lock(mutex);
        // Switching to "nok" makes the next status call fetch download 8001 and report its
        // errorMessage.
        state = "nok";
    }
    res = server.get(path + "/efactura-status");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["state"], "nok");
    EXPECT_EQ(res.json_body()["errors"], json{"E: cota TVA gresita"});
    // After a "nok" state the invoice can be edited again.
    EXPECT_EQ(server.patch(path, {{"client_id", invoices.romanian_client}}).status, 200) << "open for correction";
}
