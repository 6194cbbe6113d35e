/*
 * Drives the external-invoice HTTP endpoints through one TestServer shared by the whole suite,
 * checking how invoices are normalized on create, read back, filtered, refused, updated, tagged
 * and deleted. The fixture helpers build a body from a complete default invoice plus overrides,
 * post it expecting 201, form the item path from the returned id, and count rows straight in the
 * default business's database file. Rows written by one test stay for the next, so each test uses
 * its own invoice numbers. The unfiltered listing in the first test expects exactly its three
 * invoices, which holds only while no other test has written before it.
 */
#include <gtest/gtest.h>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

class ExternalInvoicesApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TestServer(); }
    static void TearDownTestSuite() { delete server_; }
    TestServer& server() { return *server_; }

    // Starts from a valid invoice whose description is padded with spaces and whose currency is
    // lower case, then overwrites or adds each key of changes; for example {{"amount", 0}}
    // replaces only the amount.
    static json invoice(const std::string& number, const json& changes = json::object()) {
        json body = {{"counterpart_name", "Acme Corp SRL"}, {"invoice_number", number},
                     {"invoice_date", "2024-11-15"},       {"currency", "eur"},
                     {"amount", 1250.5},                   {"description", " Licente software "}};
        for (const auto& [key, value] : changes.items()) body[key] = value;
        return body;
    }
    json create(const std::string& number, const json& changes = json::object()) {
        auto res = server().post("/api/external-invoices", invoice(number, changes));
        // EXPECT instead of ASSERT because ASSERT cannot be used in a function that returns a
        // value; on a failed create the caller still gets the parsed error body.
        EXPECT_EQ(res.status, 201) << res.body;
        return res.json_body();
    }
    // get<int64_t> throws when the body has no integer id, for example after a failed create.
    std::string path(const json& created) { return "/api/external-invoices/" + std::to_string(created["id"].get<int64_t>()); }
    // Opens a fresh connection on the default business's database and returns the first column of
    // the first row, so sql must be a single-value query such as COUNT(*).
    long long count(const std::string& sql) {
        Connection conn(server().base_dir() / "data/default/quorvel.db");
        auto stmt = conn.prepare(sql);
        stmt.step();
        return stmt.get_int(0);
    }

    static TestServer* server_;
};
TestServer* ExternalInvoicesApi::server_ = nullptr;

TEST_F(ExternalInvoicesApi, CreatedTrimmedAndUpperCasedReadBackAndListedWithFilters) {
    // Padded number and name check trimming on create; the default description and the currency
    // 'eur' check trimming and upper-casing.
    const json created = create(" EXT-1 ", {{"counterpart_name", "  Acme Corp SRL "}});
    EXPECT_EQ(created["invoice_number"], "EXT-1");
    EXPECT_EQ(created["counterpart_name"], "Acme Corp SRL");
    EXPECT_EQ(created["currency"], "EUR");
    EXPECT_EQ(created["description"], "Licente software");
    // A bare date comes back as a midnight timestamp.
    EXPECT_EQ(created["invoice_date"], "2024-11-15T00:00:00");
    EXPECT_EQ(created["amount"], 1250.5);
    EXPECT_FALSE(created["created_at"].get<std::string>().empty());
    // The item read back must equal the create answer field for field.
    EXPECT_EQ(server().get(path(created)).json_body(), created);

    // 'EURO' is stored as a currency here, while 'E' is refused in the next test.
    create("EXT-2", {{"counterpart_name", "Hetzner Online GmbH"}, {"currency", "EURO"}, {"invoice_date", "2024-12-01T10:30:00"}});
    create("EXT-3", {{"counterpart_name", "100% Design_Studio"}, {"currency", "USD"}, {"invoice_date", "2024-10-01"}});
    // Expected numbers are in answer order, newest invoice_date first (2024-12-01, 2024-11-15,
    // 2024-10-01). Name filters match a case-insensitive part of the name; '%25' decodes to '%',
    // which matches only the name holding a literal percent sign, so it is taken as text, not a
    // wildcard. A bare date_to of 2024-11-30 keeps EXT-1, and a date_to of exactly
    // 2024-11-15T00:00:00 keeps the invoice dated then.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {"EXT-2", "EXT-1", "EXT-3"}},
        {"?counterpart_name=acme", {"EXT-1"}},
        {"?counterpart_name=%25", {"EXT-3"}},
        {"?currency=euro", {"EXT-2"}},
        {"?date_from=2024-11-15&date_to=2024-11-30", {"EXT-1"}},
        {"?date_to=2024-11-15T00:00:00", {"EXT-1", "EXT-3"}},
    };
    for (const auto& [query, numbers] : cases) {
        auto res = server().get("/api/external-invoices" + query);
        ASSERT_EQ(res.status, 200) << query << res.body;
        std::vector<std::string> got;
        for (const auto& e : res.json_body()) got.push_back(e["invoice_number"]);
        EXPECT_EQ(got, numbers) << query;
    }
    // A date not in ISO form answers 500 carrying the parser's message, not a 400.
    auto res = server().get("/api/external-invoices?date_from=15.11.2024");
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Invalid isoformat string: '15.11.2024'");
}

TEST_F(ExternalInvoicesApi, RefusedValuesAnswerWithTheirRule) {
    create("DUP-1");
    struct Case {
        json body;
        int status;
        std::string detail;  // for 400; the 422 message otherwise
    };
    // The two duplicate cases show the check runs on the trimmed number, and whitespace-only
    // values count as missing. For 422 cases only the message's presence in the body is checked,
    // because that answer is a list of located issues rather than one string.
    const Case cases[] = {
        {invoice("DUP-1"), 400, "External invoice with number 'DUP-1' already exists"},
        {invoice(" DUP-1 "), 400, "External invoice with number 'DUP-1' already exists"},
        {invoice("N-1", {{"counterpart_name", "   "}}), 400, "Counterpart name is required"},
        {invoice("   "), 400, "Invoice number is required"},
        {invoice("N-2", {{"invoice_date", "ieri"}}), 400, "Invalid invoice_date: 'ieri'"},
        {invoice("N-3", {{"currency", "E"}}), 422, "Invalid currency code"},
        {invoice("N-4", {{"amount", 0}}), 422, "Amount must be greater than 0"},
    };
    for (const auto& c : cases) {
        auto res = server().post("/api/external-invoices", c.body);
        EXPECT_EQ(res.status, c.status) << c.body << res.body;
        if (c.status == 400) EXPECT_EQ(res.json_body()["detail"], c.detail);
        else EXPECT_NE(res.body.find(c.detail), std::string::npos) << res.body;
    }
}

TEST_F(ExternalInvoicesApi, UpdateDeleteAndTags) {
    const json a = create("UPD-1");
    const json b = create("UPD-2");
    // PUT takes a full body: number, amount and currency change, the currency is upper-cased
    // again, and created_at stays that of the original create.
    auto res = server().put(path(a), invoice("UPD-1b", {{"amount", 99.9}, {"currency", "ron"}}));
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["invoice_number"], "UPD-1b");
    EXPECT_EQ(res.json_body()["currency"], "RON");
    EXPECT_EQ(res.json_body()["created_at"], a["created_at"]);

    // Renaming to another invoice's number answers 400 whose detail only has to start with the
    // fixed prefix; the GET after it proves nothing changed.
    res = server().put(path(a), invoice("UPD-2"));
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind("Failed to update external invoice: ", 0), 0u) << res.body;
    EXPECT_EQ(server().get(path(a)).json_body()["invoice_number"], "UPD-1b");
    // A blank counterpart name on update has its own message, unlike the create's "is required";
    // the status is not checked here.
    res = server().put(path(a), invoice("UPD-3", {{"counterpart_name", " "}}));
    EXPECT_EQ(res.json_body()["detail"], "Counterpart name cannot be empty");
    res = server().put("/api/external-invoices/9999", invoice("X"));
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "External invoice '9999' not found");

    // Adding the same tag twice answers the same success both times, and the count below shows
    // only one row was stored.
    for (int i = 0; i < 2; ++i) {
        res = server().post(path(b) + "/tags/paid", nullptr);
        ASSERT_EQ(res.status, 200) << res.body;
        EXPECT_EQ(res.json_body(), (json{{"success", true}, {"message", "Tag 'paid' added successfully"}}));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_invoice_tags WHERE tag_name = 'paid'"), 1);
    // 'paid' is accepted while 'urgent' is refused as a tag name.
    res = server().post(path(b) + "/tags/urgent", nullptr);
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Invalid tag name: urgent");
    EXPECT_EQ(server().post("/api/external-invoices/9999/tags/paid", nullptr).json_body()["detail"],
              "External invoice '9999' not found");
    // Removing a tag the invoice does not have still answers 204.
    EXPECT_EQ(server().del(path(b) + "/tags/whatever").status, 204);

    EXPECT_EQ(server().del(path(b)).status, 204);
    // Counts every tag row, so it relies on b's 'paid' being the only tag in the database.
    EXPECT_EQ(count("SELECT COUNT(*) FROM external_invoice_tags"), 0) << "its tags go with it";
    res = server().del(path(b));
    // This 404 carries a fixed message, unlike the PUT's, which names the id.
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "External invoice not found");
    EXPECT_EQ(server().get(path(b)).json_body()["detail"], "External invoice not found");
}

}  // namespace
