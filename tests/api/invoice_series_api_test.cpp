/*
 * Tests the invoice series API: creating, replacing, soft-deleting and listing series, the
 * default-series rules and the number a series proposes next. One server serves the whole
 * InvoiceSeriesApi suite, while the fallback test builds its own server because it needs a
 * business with no series at all. create posts a body and expects 200; id_path builds the series
 * URL from the id the server returned.
 */
#include <gtest/gtest.h>

#include "support/test_server.h"

using namespace quorvel::testing;

namespace {

class InvoiceSeriesApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TestServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static TestServer& server() { return *server_; }

    // Each test works on series of its own, named after it.
    json create(json body) {
        auto res = server().post("/api/invoice-series", body);
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body();
    }
    std::string id_path(const json& series) {
        return "/api/invoice-series/" + std::to_string(series["id"].get<int>());
    }

    static TestServer* server_;
};
TestServer* InvoiceSeriesApi::server_ = nullptr;

TEST_F(InvoiceSeriesApi, CreateStartsAtOneAndProposesPaddedNumbers) {
    // Name, prefix and description are trimmed but the separator keeps its spaces, and the counter
    // in the body is ignored: every new series starts at 1 with a minimum counter length of 4.
    auto s = create({{"name", " Facturi "},
                     {"prefix", " FC "},
                     {"separator", " - "},
                     {"counter", 50},
                     {"description", "  main  "}});
    EXPECT_EQ(s, (json{{"id", s["id"]},
                       {"name", "Facturi"},
                       {"prefix", "FC"},
                       {"separator", " - "},
                       {"counter", 1},
                       {"counter_min_length", 4},
                       {"description", "main"},
                       {"is_default", false},
                       {"is_active", true}}));
    // The proposal is prefix, separator, then the counter left-padded with zeros to the minimum
    // length: FC + ' - ' + 0001.
    auto next = server().get(id_path(s) + "/next-invoice-number");
    ASSERT_EQ(next.status, 200);
    EXPECT_EQ(next.json_body(),
              (json{{"invoice_number", "FC - 0001"}, {"series_id", s["id"]}, {"series_name", "Facturi"}}));
    // Asking twice reserves nothing.
    EXPECT_EQ(server().get(id_path(s) + "/next-invoice-number").json_body()["invoice_number"], "FC - 0001");
}

TEST_F(InvoiceSeriesApi, NumberFormatPadsButNeverCuts) {
    const struct {
        const char *prefix, *separator;
        int counter, min_length;
        const char* number;
    } cases[] = {
        {"INV", "-", 13, 4, "INV-0013"},   {"INV", "", 13, 4, "INV0013"}, {"", "", 13, 4, "0013"},
        {"FC", "/", 12345, 4, "FC/12345"}, {"FC", " ", 7, 1, "FC 7"},     {"X", "", 1, 10, "X0000000001"},
    };
    for (const auto& c : cases) {
        auto s = create({{"name", "format"}, {"prefix", c.prefix}, {"separator", c.separator}});
        // The counter is set through a PUT because create always starts at 1; padding only adds
        // zeros, so 12345 with length 4 stays whole and 1 with length 10 becomes ten digits.
        auto put = server().put(id_path(s), {{"name", "format"},
                                             {"prefix", c.prefix},
                                             {"separator", c.separator},
                                             {"counter", c.counter},
                                             {"counter_min_length", c.min_length}});
        ASSERT_EQ(put.status, 200) << put.body;
        EXPECT_EQ(server().get(id_path(s) + "/next-invoice-number").json_body()["invoice_number"], c.number);
    }
}

TEST_F(InvoiceSeriesApi, RequestValidationAnswers422AndRulesAnswer400) {
    const struct {
        json body;
        int status;
        const char* text;  // in the detail
    } cases[] = {
        {{{"name", "   "}}, 422, "Name is required"},
        {{{"prefix", "FC"}}, 422, "Field required"},
        {{{"name", "n"}, {"prefix", "ABCDEFGHIJKLMNOPQRS  "}}, 422, "Prefix must be 20 characters or less"},
        {{{"name", "n"}, {"separator", "------"}}, 422, "Separator must be 5 characters or less"},
        {{{"name", "n"}, {"counter_min_length", 0}}, 422, "Counter minimum length must be between 1 and 10"},
        {{{"name", "n"}, {"counter_min_length", 11}}, 422, "Counter minimum length must be between 1 and 10"},
        {{{"name", "n"}, {"counter_min_length", "x"}}, 422, "valid integer"},
        {{{"name", "n"}, {"prefix", "ĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂĂ"}}, 200, ""},  // 20 letters, 40 bytes
        {{{"name", "n"}, {"counter_min_length", 10}}, 200, ""},
    };
    // Length checks run before trimming: nineteen letters and two trailing spaces make 21 and are
    // refused, while twenty two-byte letters pass because characters are counted, not bytes.
    for (const auto& c : cases) {
        auto res = server().post("/api/invoice-series", c.body);
        EXPECT_EQ(res.status, c.status) << c.body.dump() << " -> " << res.body;
        EXPECT_NE(res.body.find(c.text), std::string::npos) << res.body;
    }
}

TEST_F(InvoiceSeriesApi, PutReplacesEveryFieldAndChecksTheCounter) {
    auto s = create({{"name", "put"}});
    const json base = {{"name", "renamed"},
                       {"prefix", "P"},
                       {"separator", "/"},
                       {"counter_min_length", 2},
                       {"description", "d"}};
    json zero = base;
    zero["counter"] = 0;
    // A PUT replaces the counter too, and a counter below 1 is refused with 400 rather than by
    // request validation.
    auto res = server().put(id_path(s), zero);
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Counter must be at least 1"}}));
    // Without a counter there is nothing to store either.
    res = server().put(id_path(s), base);
    EXPECT_EQ(res.status, 400) << res.body;
    // The refused PUT left the stored name unchanged.
    EXPECT_EQ(server().get(id_path(s)).json_body()["name"], "put");

    json restart = base;
    restart["counter"] = 1;
    res = server().put(id_path(s), restart);
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.json_body()["name"], "renamed");
    EXPECT_EQ(res.json_body()["counter_min_length"], 2);
    // Counter 1 with minimum length 2 and separator '/' gives P/01.
    EXPECT_EQ(server().get(id_path(s) + "/next-invoice-number").json_body()["invoice_number"], "P/01");

    // An unknown id answers 404 with the series id in the detail.
    res = server().put("/api/invoice-series/999999", restart);
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Invoice series '999999' not found"}}));
}

TEST_F(InvoiceSeriesApi, OneDefaultAtATimeAndTheDefaultCannotBeDeleted) {
    auto first = create({{"name", "def-a"}, {"is_default", true}});
    // Flagging a new series as default clears the flag on the previous default.
    auto second = create({{"name", "def-b"}, {"is_default", true}});
    EXPECT_FALSE(server().get(id_path(first)).json_body()["is_default"]);
    EXPECT_EQ(server().get("/api/invoice-series/default").json_body()["id"], second["id"]);

    auto list = server().get("/api/invoice-series").json_body()["invoice_series"];
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0]["id"], second["id"]) << "default first";
    int flagged = 0;
    // Adding the booleans counts flagged series; exactly one must remain.
    for (const auto& s : list) flagged += s["is_default"].get<bool>();
    EXPECT_EQ(flagged, 1);

    auto res = server().del(id_path(second));
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Cannot delete default invoice series"}}));
    // Deleting the default is refused, and the series stays active.
    EXPECT_TRUE(server().get(id_path(second)).json_body()["is_active"]);
}

TEST_F(InvoiceSeriesApi, DeleteIsSoftAndPutBringsTheSeriesBack) {
    auto s = create({{"name", "soft"}});
    auto res = server().del(id_path(s));
    EXPECT_EQ(res.status, 204);
    EXPECT_TRUE(res.body.empty());

    // Looks for this series by id in the list returned for a query string.
    auto in_list = [&](const std::string& query) {
        const json list = server().get("/api/invoice-series" + query).json_body()["invoice_series"];
        for (const auto& x : list)
            if (x["id"] == s["id"]) return true;
        return false;
    };
    EXPECT_FALSE(in_list(""));
    // A soft-deleted series leaves the default list but appears with active_only=false, can still
    // be read and still proposes a number.
    EXPECT_TRUE(in_list("?active_only=false"));
    auto got = server().get(id_path(s));
    EXPECT_EQ(got.status, 200);
    EXPECT_FALSE(got.json_body()["is_active"]);
    EXPECT_EQ(server().get(id_path(s) + "/next-invoice-number").status, 200);

    // A PUT on an inactive series makes it active again; the counter is included because PUT
    // requires one.
    res = server().put(id_path(s), {{"name", "soft"}, {"counter", 3}});
    EXPECT_TRUE(res.json_body()["is_active"]) << res.body;
    EXPECT_EQ(server().del("/api/invoice-series/999999").json_body(),
              (json{{"detail", "Invoice series '999999' not found"}}));
}

TEST(InvoiceSeriesDefault, FallsBackToTheEarliestActiveAndIs404WithoutOne) {
    // A fresh server holds no series, so there is neither a flagged default nor a fallback.
    TestServer server;
    auto res = server.get("/api/invoice-series/default");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Invoice series not found"}}));

    // The names run against creation order, so the fallback is shown to follow creation time, not
    // name.
    auto a = server.post("/api/invoice-series", {{"name", "b-first"}}).json_body();
    auto b = server.post("/api/invoice-series", {{"name", "a-second"}, {"is_default", true}}).json_body();
    // Clearing the only flag leaves none: the earliest created active series stands in.
    server.put("/api/invoice-series/" + std::to_string(b["id"].get<int>()),
               {{"name", "a-second"}, {"counter", 1}});
    EXPECT_EQ(server.get("/api/invoice-series/default").json_body()["id"], a["id"]);
    // Nothing flagged: any series can go.
    EXPECT_EQ(server.del("/api/invoice-series/" + std::to_string(a["id"].get<int>())).status, 204);
    // With the first series deleted, the remaining active one becomes the fallback.
    EXPECT_EQ(server.get("/api/invoice-series/default").json_body()["id"], b["id"]);
    // Only a-second is still active, so it heads the list.
    EXPECT_EQ(server.get("/api/invoice-series").json_body()["invoice_series"][0]["name"], "a-second");
    // A non-numeric id fails request validation instead of being looked up.
    EXPECT_EQ(server.get("/api/invoice-series/abc").status, 422);
}

}  // namespace
