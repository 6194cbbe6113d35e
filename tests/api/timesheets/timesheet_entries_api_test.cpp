/*
 * Tests timesheet entries through the HTTP API on the TimesheetsApi fixture's server: creation,
 * the month, date and client views, and deletion. TimesheetEntriesApi adds small wrappers: add
 * returns the raw answer, add_ok expects 200 and returns the new id, and month fetches a month
 * view expecting 200. dates_and_clients reduces an entry array to (work_date, client_id) pairs so
 * order can be compared directly. Each test creates its own clients, projects and entries through
 * the fixture's helpers.
 */
#include <gtest/gtest.h>

#include "api/timesheets/timesheets_fixture.h"

using namespace quorvel::testing;

namespace {

class TimesheetEntriesApi : public TimesheetsApi {
protected:
    HttpResult add(long long client_id, const std::string& date, json extra = json::object()) {
        return add_entry(client_id, date, std::move(extra));
    }
    // Uses EXPECT, so a failed create is recorded but the test goes on; at("id") then throws if
    // the answer has no id.
    long long add_ok(long long client_id, const std::string& date, json extra = json::object()) {
        auto res = add(client_id, date, std::move(extra));
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body().at("id").get<long long>();
    }
    json month(const std::string& year_month) {
        auto res = server.get("/api/timesheets/month/" + year_month);
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body();
    }
    // Keeps the array's order, so comparing the result also checks the order the server answered.
    static std::vector<std::pair<std::string, long long>> dates_and_clients(const json& entries) {
        std::vector<std::pair<std::string, long long>> out;
        for (const auto& e : entries) out.emplace_back(e["work_date"].get<std::string>(), e["client_id"].get<long long>());
        return out;
    }
};

TEST_F(TimesheetEntriesApi, CreateAnswersTheEntryAndRefusesWhatBreaksTheRules) {
    const long long acme = make_client("Acme Corp", {{"background_color", "#112233"}});
    const long long beta = make_client("Beta SRL");
    const long long api = make_project(acme, "API");

    auto res = add(acme, "2025-01-05", {{"hours", 8}, {"notes", "Sprint"}, {"project_id", api}});
    ASSERT_EQ(res.status, 200) << res.body;
    // The answer joins in the client's name and colour and the project's name. The id is taken
    // from the answer itself, and both timestamps are null.
    EXPECT_EQ(res.json_body(), (json{{"id", res.json_body()["id"]}, {"client_id", acme}, {"project_id", api},
                                     {"client_name", "Acme Corp"}, {"client_color", "#112233"},
                                     {"project_name", "API"}, {"work_date", "2025-01-05"}, {"hours", 8},
                                     {"notes", "Sprint"}, {"created_at", nullptr}, {"updated_at", nullptr}}));

    struct Case {
        long long client_id;
        std::string date;
        json extra;
        int status;
        std::string expected;  // the detail for 400, the answered work_date for 200
    };
    // Cases run in order and depend on earlier ones. "2025-1-5" collides with the first entry
    // because it means the same day. Hours of 0 and 30 are accepted, and beta may use a project of
    // acme. February 30, dotted dates, two-digit years and three-digit months are refused with
    // 400.
    const Case cases[] = {
        {acme, "2025-01-05", json::object(), 400, "Timesheet entry already exists for this client and date"},
        {acme, "2025-1-5", json::object(), 400, "Timesheet entry already exists for this client and date"},
        {beta, "2025-01-05", {{"hours", 3}}, 200, "2025-01-05"},
        {acme, "2025-1-6", {{"hours", 0}}, 200, "2025-01-06"},
        {acme, "2025-01-07", {{"hours", 30}}, 200, "2025-01-07"},
        {acme, "2025-01-08", json::object(), 200, "2025-01-08"},
        {beta, "2025-01-31", {{"hours", 5}, {"project_id", api}}, 200, "2025-01-31"},  // another client's project
        {acme, "2025-02-30", json::object(), 400, "Invalid date format. Use YYYY-MM-DD"},
        {acme, "05.01.2025", json::object(), 400, "Invalid date format. Use YYYY-MM-DD"},
        {acme, "25-01-05", json::object(), 400, "Invalid date format. Use YYYY-MM-DD"},
        {acme, "2025-001-05", json::object(), 400, "Invalid date format. Use YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        res = add(c.client_id, c.date, c.extra);
        ASSERT_EQ(res.status, c.status) << c.date << res.body;
        if (c.status == 400) EXPECT_EQ(res.json_body()["detail"], c.expected) << c.date;
        else EXPECT_EQ(res.json_body()["work_date"], c.expected) << c.date;
    }

    // A body without client_id and text hours fail validation with 422. An unknown client or
    // project fails at the database with 500, and the last check confirms that none of these four
    // kept an entry.
    EXPECT_EQ(server.post("/api/timesheets", json{{"work_date", "2025-01-09"}}).status, 422);
    EXPECT_EQ(add(acme, "2025-01-09", {{"hours", "eight"}}).status, 422);
    EXPECT_EQ(add(9999, "2025-01-09").status, 500) << "the foreign key refuses an unknown client";
    EXPECT_EQ(add(acme, "2025-01-09", {{"project_id", 9999}}).status, 500);
    EXPECT_EQ(server.get("/api/timesheets/date/2025-01-09").json_body(), json::array()) << "nothing was kept";
}

TEST_F(TimesheetEntriesApi, MonthDateAndClientViewsOrderAndSumTheirEntries) {
    const long long acme = make_client("Acme Corp", {{"background_color", ""}});
    const long long beta = make_client("Beta SRL", {{"background_color", "#abcdef"}});
    add_ok(beta, "2025-03-10", {{"hours", 4}});
    add_ok(acme, "2025-03-10", {{"hours", 6}});
    add_ok(acme, "2025-03-02");  // no hours: counts 0
    add_ok(beta, "2025-03-31", {{"hours", 2}});
    add_ok(acme, "2025-02-28", {{"hours", 100}});
    add_ok(acme, "2025-04-01", {{"hours", 100}});

    // Month entries are ordered by date, with acme before beta on the shared 10th. February 28 and
    // April 1, at 100 hours each, fall outside, so the total is 4+6+0+2 = 12. Per client, acme has
    // 6+0 = 6 and beta has 4+2 = 6. acme's empty colour is answered as #CCCCCC.
    json m = month("2025/3");
    const std::vector<std::pair<std::string, long long>> order = {
        {"2025-03-02", acme}, {"2025-03-10", acme}, {"2025-03-10", beta}, {"2025-03-31", beta}};
    EXPECT_EQ(dates_and_clients(m["entries"]), order);
    EXPECT_EQ(m["total_hours"], 12);
    EXPECT_EQ(m["year"], 2025);
    EXPECT_EQ(m["month"], 3);
    std::map<long long, json> per_client;
    for (const auto& c : m["client_hours"]) per_client[c["client_id"].get<long long>()] = c;
    EXPECT_EQ(per_client.size(), 2u);
    EXPECT_EQ(per_client[acme], (json{{"client_id", acme}, {"client_name", "Acme Corp"}, {"client_color", "#CCCCCC"},
                                      {"total_hours", 6}}));
    EXPECT_EQ(per_client[beta]["total_hours"], 6);
    EXPECT_EQ(per_client[beta]["client_color"], "#abcdef");

    // Month 13 is not refused here: it answers an empty view that echoes month 13.
    const json empty = {{"entries", json::array()}, {"total_hours", 0}, {"year", 2025}, {"month", 13},
                        {"client_hours", json::array()}};
    EXPECT_EQ(month("2025/13"), empty);
    // A non-numeric month fails path validation with 422.
    EXPECT_EQ(server.get("/api/timesheets/month/2025/march").status, 422);

    // The date view accepts an unpadded date and answers padded work_date values in the same
    // client order.
    auto res = server.get("/api/timesheets/date/2025-3-10");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(dates_and_clients(res.json_body()),
              (std::vector<std::pair<std::string, long long>>{{"2025-03-10", acme}, {"2025-03-10", beta}}));
    // Unlike the month view, the date view refuses month 13 with 400.
    res = server.get("/api/timesheets/date/2025-13-01");
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Invalid date format. Use YYYY-MM-DD");

    // The client view lists entries newest first across months; an unknown client gives an empty
    // array, not 404.
    res = server.get("/api/timesheets/client/" + cid(acme));
    std::vector<std::string> dates;
    for (const auto& e : res.json_body()) dates.push_back(e["work_date"]);
    EXPECT_EQ(dates, (std::vector<std::string>{"2025-04-01", "2025-03-10", "2025-03-02", "2025-02-28"}));
    EXPECT_EQ(server.get("/api/timesheets/client/9999").json_body(), json::array());
}

TEST_F(TimesheetEntriesApi, DeletingEntriesProjectsAndClients) {
    const long long acme = make_client("Acme Corp");
    const long long project = make_project(acme, "Mobile");
    const long long kept = add_ok(acme, "2025-05-02", {{"hours", 3}, {"project_id", project}});
    const long long gone = add_ok(acme, "2025-05-03", {{"hours", 5}});
    EXPECT_EQ(month("2025/5")["total_hours"], 8);

    // A deleted entry leaves the month total at 8 - 5 = 3, and a second delete of the same id
    // answers 404.
    EXPECT_EQ(server.del("/api/timesheets/" + cid(gone)).status, 204);
    EXPECT_EQ(month("2025/5")["total_hours"], 3);
    auto res = server.del("/api/timesheets/" + cid(gone));
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Timesheet entry not found");

    // The project goes; its entry stays, unassigned.
    EXPECT_LT(server.del("/api/clients/" + cid(acme) + "/projects/" + cid(project)).status, 300);
    json entry = month("2025/5")["entries"][0];
    EXPECT_EQ(entry["id"], kept);
    EXPECT_EQ(entry["project_id"], nullptr);
    EXPECT_EQ(entry["project_name"], nullptr);

    // A client with entries cannot be deleted, and nothing of it changes.
    make_contract(acme);
    res = server.del("/api/clients/" + cid(acme));
    EXPECT_EQ(res.status, 500) << res.body;
    EXPECT_EQ(server.get("/api/clients/" + cid(acme)).status, 200);
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_contracts WHERE client_id = " + cid(acme)), "1");
    EXPECT_EQ(month("2025/5")["entries"].size(), 1u);

    // Once its last entry is gone, the client can be deleted with 204.
    EXPECT_EQ(server.del("/api/timesheets/" + cid(kept)).status, 204);
    EXPECT_EQ(server.del("/api/clients/" + cid(acme)).status, 204);
}

}  // namespace
