/*
 * Runs the program with QUORVEL_CLOUD_API_URL pointed at a local CloudStandIn and checks the
 * company lookup and company check routes end to end. The CompanyLookup fixture declares the
 * register server before the TestServer, so its url() exists when the program starts. The fixture
 * also opens the program's SQLite file directly to read and rewrite the updated_at of cached rows
 * in known_businesses. Tests age rows by backdating that column, count the register's requests to
 * tell cache hits from fetches, and use logged() to wait on the piped output for failure lines.
 * Separate tests point the program at a closed port or at a server that never answers, and check
 * answers against the OpenAPI description.
 */
#include <gtest/gtest.h>

#include <thread>

#include "common/clock.h"
#include "persistence/database/sqlite.h"
#include "support/cloud_stand_in.h"
#include "support/response_shape.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

// The real program with its company register pointed at a stand-in on loopback.
class CompanyLookup : public ::testing::Test {
protected:
    CloudStandIn cloud;
    TestServer server{TestServer::Options{.env = {{"QUORVEL_CLOUD_API_URL", cloud.url()}}}};

    // Opens a new connection on each call, to the database under the program's base directory in
    // data/default; each helper below uses its own connection, which goes out of scope on return.
    Connection database() { return Connection(server.base_dir() / "data/default/quorvel.db"); }

    // Returns the cached row's updated_at, or an empty string when no row exists for the code,
    // which the tests read as nothing cached.
    std::string cached_updated_at(const std::string& cui) {
        auto conn = database();
        auto stmt = conn.prepare("SELECT updated_at FROM known_businesses WHERE cui = ?");
        stmt.bind(1, cui);
        return stmt.step() ? stmt.get_text(0) : "";
    }
    // Overwrites the cache timestamp directly, so a test can age a row without waiting; any text
    // is accepted, including one that is not a time.
    void set_updated_at(const std::string& cui, const std::string& value) {
        auto conn = database();
        conn.prepare("UPDATE known_businesses SET updated_at = ? WHERE cui = ?").bind_all(value, cui).run();
    }
    // A local ISO time a whole number of days back, in the to_local_iso form; for example,
    // days_ago(20) is now minus 480 hours.
    std::string days_ago(int days) {
        return quorvel::to_local_iso(std::chrono::system_clock::now() - std::chrono::hours(24 * days));
    }
};

// The program's log reaches the test through a pipe, possibly after the answer: wait for the line.
bool logged(TestServer& server, const std::string& text) {
    // Polls up to 500 times at 10 ms intervals, so it gives up after roughly five seconds without
    // the text.
    for (int i = 0; i < 500; ++i) {
        if (server.output().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The lookup answer's four keys; in this record euid equals reg_com with "ROONRC." in front.
const json kAcme = {{"name", "Acme SRL"}, {"cui", "12345678"}, {"reg_com", "J40/1234/2010"},
                    {"euid", "ROONRC.J40/1234/2010"}};

}  // namespace

TEST_F(CompanyLookup, AnswersTheRegisterRecordAndCachesItFor21Days) {
    // The register knows this code, so the first request must reach it and write a cache row.
    cloud.add("12345678", "Acme SRL", "J40/1234/2010");
    auto first = server.get("/api/reference-data/company/12345678");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json_body(), kAcme);
    const std::string written = cached_updated_at("12345678");
    // A non-empty timestamp shows the first answer was stored.
    ASSERT_FALSE(written.empty()) << "the answer is cached";

    EXPECT_EQ(server.get("/api/reference-data/company/12345678").json_body(), kAcme);
    // Only one request reached the register, so the repeated lookup was served from the cache.
    EXPECT_EQ(cloud.request_count(), 1u) << "the second lookup within 21 days is answered from the cache";

    // 20 days old is still fresh; 22 days old, or a time that does not read, is asked again.
    set_updated_at("12345678", days_ago(20));
    // Backdated to 20 days, inside the 21-day window, the row is still served without a new
    // register call.
    server.get("/api/reference-data/company/12345678");
    EXPECT_EQ(cloud.request_count(), 1u);
    // Both a row 22 days old and a timestamp that does not parse count as stale. Each round
    // renames the company in the register, so a fresh fetch shows in the answer.
    for (const std::string stale : {days_ago(22), std::string("not a time")}) {
        set_updated_at("12345678", stale);
        cloud.add("12345678", "Acme Renamed SRL", "J40/1234/2010");
        // Counting from here separates this round's calls from the earlier ones.
        const size_t before = cloud.request_count();
        auto again = server.get("/api/reference-data/company/12345678");
        EXPECT_EQ(again.json_body()["name"], "Acme Renamed SRL") << stale;
        EXPECT_EQ(cloud.request_count(), before + 1) << stale;
        const std::string renewed = cached_updated_at("12345678");
        // The refetch rewrote updated_at, so it no longer equals the planted value.
        EXPECT_NE(renewed, stale);
        server.get("/api/reference-data/company/12345678");
        EXPECT_EQ(cloud.request_count(), before + 1) << "the renewed row is fresh again";
        // Restores the original record before the next stale value is tried.
        cloud.add("12345678", "Acme SRL", "J40/1234/2010");
    }
}

TEST_F(CompanyLookup, CompanyWithoutTradeRegisterNumberHasNoEuid) {
    // A record in the register's own field names with an empty trade number. The answer maps
    // denumire to name and turns the empty number into a null reg_com and a null euid.
    cloud.add("23456789", json{{"cui", "23456789"}, {"denumire", "Ion Popescu PFA"}, {"nr_reg_com", ""}});
    // A numeric cui and no other field: the answer gives the cui as the string "34567890" and the
    // name as an empty string.
    cloud.add("34567890", json{{"cui", 34567890}});  // neither name nor number
    const json pfa = {{"name", "Ion Popescu PFA"}, {"cui", "23456789"}, {"reg_com", nullptr}, {"euid", nullptr}};
    const json bare = {{"name", ""}, {"cui", "34567890"}, {"reg_com", nullptr}, {"euid", nullptr}};
    // The same answer from the register and, the second time, from the cache.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(server.get("/api/reference-data/company/23456789").json_body(), pfa) << round;
        EXPECT_EQ(server.get("/api/reference-data/company/34567890").json_body(), bare) << round;
    }
    // Two register calls for four requests: each code was fetched once and then served from the
    // cache, null fields included.
    EXPECT_EQ(cloud.request_count(), 2u);
}

TEST_F(CompanyLookup, UnknownCodeAndFailingRegisterAnswer404AndLogTheFailure) {
    // The register has no record for this code, so the answer is 404 with the code in the detail.
    auto unknown = server.get("/api/reference-data/company/99999999");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json_body(), (json{{"detail", "Company with CUI 99999999 not found"}}));
    EXPECT_EQ(cached_updated_at("99999999"), "") << "nothing is cached for an unknown code";

    // A stale row is neither used nor touched while the register fails.
    cloud.add("12345678", "Acme SRL", "J40/1234/2010");
    // Caches the row first, then ages it 30 days, so the next lookup must go to the register.
    server.get("/api/reference-data/company/12345678");
    const std::string old = days_ago(30);
    set_updated_at("12345678", old);
    // From here on, the register answers HTTP 500.
    cloud.set_mode(CloudStandIn::Mode::Fail500);
    auto failed = server.get("/api/reference-data/company/12345678");
    EXPECT_EQ(failed.status, 404);
    EXPECT_EQ(failed.json_body(), (json{{"detail", "Company with CUI 12345678 not found"}}));
    // The stale row keeps its old timestamp: a failed fetch neither refreshes nor removes it, and
    // its data is not served either.
    EXPECT_EQ(cached_updated_at("12345678"), old);
    EXPECT_TRUE(logged(server, "CloudBusinessApiClient.get_by_cui(12345678) failed: HTTP 500"))
        << server.output();

    // The company check route also answers 404 when the register fails, with a shorter detail, and
    // logs under a different client method.
    auto check = server.get("/api/reference-data/company-check/anaf/12345678");
    EXPECT_EQ(check.status, 404);
    EXPECT_EQ(check.json_body(), (json{{"detail", "Company not found"}}));
    EXPECT_TRUE(logged(server, "CloudBusinessApiClient.get_full_by_cui(12345678) failed: HTTP 500"));
}

TEST(CompanyLookupOutage, UnreachableOrSilentRegisterAnswers404AndIsLogged) {
    {
        // No server listens on this port, so the connection itself fails; the log line is matched
        // only up to the colon because the reason text varies.
        TestServer server{TestServer::Options{
            .env = {{"QUORVEL_CLOUD_API_URL", "http://127.0.0.1:" + std::to_string(unused_loopback_port())}}}};
        auto res = server.get("/api/reference-data/company/12345678");
        EXPECT_EQ(res.status, 404);
        EXPECT_EQ(res.json_body(), (json{{"detail", "Company with CUI 12345678 not found"}}));
        EXPECT_TRUE(logged(server, "CloudBusinessApiClient.get_by_cui(12345678) failed: "))
            << server.output();
    }
    {
        // Never answers: the call gives up at its timeout rather than hanging the request.
        CloudStandIn cloud;
        cloud.set_mode(CloudStandIn::Mode::Hold);
        TestServer server{TestServer::Options{.env = {{"QUORVEL_CLOUD_API_URL", cloud.url()}}}};
        auto res = server.get("/api/reference-data/company/12345678");
        EXPECT_EQ(res.status, 404);
        EXPECT_TRUE(logged(server, "CloudBusinessApiClient.get_by_cui(12345678) failed: "))
            << server.output();
        EXPECT_EQ(cloud.request_count(), 1u) << "no retry";
    }
}

TEST_F(CompanyLookup, CompanyCheckStripsTheRoPrefixAndPassesTheRecordThrough) {
    // A register record with extra fields; the check must return it unchanged as the record's
    // dump, without mapping field names.
    const json record = {{"cui", 12345678},
                         {"denumire", "Acme SRL"},
                         {"nr_reg_com", "J40/1234/2010"},
                         {"adresa", "Str. Lunga 1, Bucuresti"},
                         {"scpTVA", true},
                         {"stare_inregistrare", "INREGISTRAT"}};
    cloud.add("12345678", record);
    // The prefix in upper case, in lower case and absent must all reach the register as the same
    // /business/12345678 path.
    for (const std::string code : {"RO12345678", "ro12345678", "12345678"}) {
        // Clears the recorded requests, so each code's single request is checked alone.
        cloud.server().clear_requests();
        auto res = server.get("/api/reference-data/company-check/anaf/" + code);
        ASSERT_EQ(res.status, 200) << code << ": " << res.body;
        EXPECT_EQ(res.body, record.dump()) << "passed through unchanged";
        const auto requests = cloud.server().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/business/12345678") << code;
        EXPECT_EQ(requests[0].headers.count("authorization"), 0u) << "a public call";
    }
    // The check route writes no cache row, even after three successful answers.
    EXPECT_EQ(cached_updated_at("12345678"), "") << "the check never uses the cache";
    // RO999 has no register record, so the check answers 404.
    auto unknown = server.get("/api/reference-data/company-check/anaf/RO999");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json_body(), (json{{"detail", "Company not found"}}));
}

TEST(ReferenceData, CountiesAndBanksInTheirFixedOrder) {
    TestServer server;
    auto counties = server.get("/api/reference-data/romanian-counties");
    ASSERT_EQ(counties.status, 200);
    const json list = counties.json_body()["counties"];
    // 42 counties; the first, sixth and last entries pin the order, with BUCURESTI last rather
    // than in alphabetical place.
    ASSERT_EQ(list.size(), 42u);
    EXPECT_EQ(list.front(), (json{{"name", "ALBA"}, {"code", "RO-AB"}, {"display", "Alba"}}));
    EXPECT_EQ(list[5], (json{{"name", "BISTRITA_NASAUD"}, {"code", "RO-BN"}, {"display", "Bistrita Nasaud"}}));
    EXPECT_EQ(list.back(), (json{{"name", "BUCURESTI"}, {"code", "RO-B"}, {"display", "Bucuresti"}}));

    // The banks answer is compared as exact text, so both the key order and the order of the four
    // names are fixed.
    EXPECT_EQ(server.get("/api/reference-data/banks").body,
              R"({"banks":[{"name":"ING Bank"},{"name":"Revolut"},{"name":"Banca Transilvania"},{"name":"Libra Bank"}]})");
}

TEST(ReferenceData, AnswersHaveTheDeclaredShape) {
    CloudStandIn cloud;
    cloud.add("12345678", "Acme SRL", "J40/1234/2010");
    cloud.add("23456789", json{{"cui", "23456789"}, {"denumire", "Ion Popescu PFA"}});
    // Serves a minimal rates page with the heading and panel text the exchange rates route reads,
    // so that route answers 200 here.
    StandInServer page([](const StandInRequest&) {
        return StandInReply{200,
                            "<div class=\"panel-heading\">Curs Bnr Azi</div><div class=\"panel-body\">"
                            "1 EUR = 4.9735 Lei 1 USD = 4.5512 Lei</div>",
                            "text/html"};
    });
    // Both outside services are local, so every route in the list below can answer 200.
    TestServer server{TestServer::Options{
        .env = {{"QUORVEL_CLOUD_API_URL", cloud.url()}, {"QUORVEL_EXCHANGE_RATES_URL", page.url() + "/"}}}};
    json doc = server.get("/api/openapi.json").json_body();
    // Pairs each route as the description names it with a concrete path. The company route is
    // tried once with a full record and once without a trade number, so both the string and the
    // null forms of reg_com and euid are checked.
    const std::pair<std::string, std::string> answers[] = {
        {"/api/reference-data/romanian-counties", "/api/reference-data/romanian-counties"},
        {"/api/reference-data/banks", "/api/reference-data/banks"},
        {"/api/reference-data/company/{cui}", "/api/reference-data/company/12345678"},
        {"/api/reference-data/company/{cui}", "/api/reference-data/company/23456789"},
        {"/api/reference-data/company-check/anaf/{cui}", "/api/reference-data/company-check/anaf/RO12345678"},
        {"/api/exchange_rates", "/api/exchange_rates"},
    };
    for (const auto& [route, path] : answers) {
        const auto res = server.get(path);
        SCOPED_TRACE(path + " " + res.body);
        ASSERT_EQ(res.status, 200);
        const json schema = doc["paths"][route]["get"]["responses"]["200"]["content"]["application/json"]["schema"];
        ASSERT_TRUE(schema.contains("type")) << "no shape declared";
        std::vector<std::string> problems;
        // shape_problems collects each mismatch with a location that starts at $; an empty list
        // means the answer fits.
        shape_problems(schema, res.json_body(), "$", problems);
        EXPECT_EQ(problems, std::vector<std::string>{});
        const json responses = doc["paths"][route]["get"]["responses"];
        // Each route must also declare its 404 and 500 answers.
        EXPECT_TRUE(responses.contains("404") && responses.contains("500"));
    }
}
