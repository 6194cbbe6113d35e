/*
 * Tests for GET /api/dashboard/stats against a server whose exchange-rate and register URLs point
 * at a loopback port with nothing listening, so every outside lookup fails. DashboardApi owns that
 * server and an InvoiceListFixture built on it; stats fetches a query and checks for 200, and paid
 * tags an invoice as paid. The tests cover the order of the response keys, month and year defaults
 * and validation, month figures taken from contracts, invoices and received messages, and the
 * staleness warning computed from the last sync time stored in app_state.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "api/invoice_list/invoice_list_fixture.h"
#include "common/clock.h"
#include "common/local_datetime.h"
#include "support/stand_in_server.h"

using namespace quorvel::testing;

namespace {

// Neither the rates page nor the company register is reachable: EUR contracts still count and
// the suppliers the cache knows are still named.
TestServer::Options offline() {
    // unused_loopback_port gives a port with no listener, so connections to these URLs are
    // refused.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(unused_loopback_port());
    return {.env = {{"QUORVEL_EXCHANGE_RATES_URL", nowhere + "/curs"}, {"QUORVEL_CLOUD_API_URL", nowhere}}};
}

class DashboardApi : public ::testing::Test {
protected:
    json stats(const std::string& query) {
        auto res = server.get("/api/dashboard/stats" + query);
        EXPECT_EQ(res.status, 200) << query << res.body;
        return res.json_body();
    }
    void paid(int64_t invoice_id) {
        EXPECT_EQ(server.post("/api/invoices/" + std::to_string(invoice_id) + "/tags/paid", json::object()).status,
                  200);
    }

    // Members are built in declaration order, so server exists before f takes a reference to it;
    // swapping these two lines would hand f an unconstructed server.
    TestServer server{offline()};
    InvoiceListFixture f{server};
};

}  // namespace

TEST_F(DashboardApi, AnEmptyBusinessAnswersEveryKeyInOrder) {
    auto res = server.get("/api/dashboard/stats?month=2&year=2024");
    ASSERT_EQ(res.status, 200) << res.body;
    std::vector<std::string> keys;
    // Parsed as ordered_json because plain nlohmann::json sorts keys, which would hide the order
    // the server sent them in.
    const auto ordered = nlohmann::ordered_json::parse(res.body);
    for (const auto& [key, value] : ordered.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"efactura_sync_warning", "working_days_remaining",
                                              "total_daily_rate_eur", "earning_potential_eur", "top_clients",
                                              "top_suppliers", "efactura_overdue_invoices", "last_efactura_sync",
                                              "current_month"}));
    const json body = res.json_body();
    EXPECT_EQ(body["efactura_sync_warning"], "eFactura has never been synced");
    // 21 equals February 2024's weekdays: four full weeks give 20, plus Thursday the 29th.
    EXPECT_EQ(body["working_days_remaining"], 21);
    EXPECT_EQ(body["earning_potential_eur"], 0.0);
    EXPECT_EQ(body["current_month"], "February 2024");
    EXPECT_TRUE(body["last_efactura_sync"].is_null());

    // Month and year of today when absent or 0.
    const auto now = quorvel::LocalDateTime::now();
    // LocalDateTime months are 1-based here, hence the month - 1 index.
    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    const std::string current = std::string(kMonths[now.month - 1]) + " " + std::to_string(now.year);
    EXPECT_EQ(stats("")["current_month"], current);
    EXPECT_EQ(stats("?month=0&year=0")["current_month"], current);

    res = server.get("/api/dashboard/stats?month=13&year=2025");
    // A numeric month out of range reaches the handler and answers 500, while a non-numeric month
    // fails parsing and answers 422.
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Month must be between 1 and 12, not 13");
    EXPECT_EQ(server.get("/api/dashboard/stats?month=mar").status, 422);
}

TEST_F(DashboardApi, MonthFiguresFromContractsInvoicesAndReceivedMessages) {
    auto client = server.post("/api/clients/" + std::to_string(f.invoices.romanian_client) + "/contracts",
                              {{"name", "Mentenanță"}, {"start_date", "2024-01-01T00:00:00"}, {"hourly_rate", 50},
                               {"currency", "EUR"}, {"payment_due_days", 30}});
    ASSERT_EQ(client.status, 200) << client.body;

    // The Romanian client pays 1190 lei and then 5950 (1190 EUR stored at 5 lei) in March: totals add up as
    // stored, whatever their currency. One more invoice is unpaid.
    paid(f.invoices.create("F-1", {{"issue_date", "2025-03-05"}}));
    paid(f.invoices.create("F-2", {{"issue_date", "2025-03-20"}, {"invoice_currency", "EUR"}, {"exchange_rate", 5}}));
    f.invoices.create("F-3", {{"issue_date", "2025-03-12"}});
    paid(f.invoices.create("F-4", {{"issue_date", "2025-03-11"}, {"client_id", f.invoices.german_client}}));
    paid(f.invoices.create("F-5", {{"issue_date", "2025-04-01"}}));  // another month
    f.invoices.create("F-0", {{"issue_date", "2025-01-15"}});

    f.message("4001", "FACTURA PRIMITA", "2025-03-05 10:00:00.000000", "A-1", "12345678");
    f.message("4002", "FACTURA PRIMITA", "2025-03-31 23:00:00.000000", "A-2", "12345678");
    f.message("4003", "FACTURA PRIMITA", "2025-03-07 10:00:00.000000", "B-1", "99999999");
    f.message("4004", "FACTURA PRIMITA", "2025-02-28 10:00:00.000000", "A-0", "12345678");
    f.message("4005", "FACTURA TRIMISA", "2025-03-08 10:00:00.000000", "F-9", "87654321");
    f.db().exec("INSERT INTO known_businesses (cui, name, reg_com, created_at, updated_at) "
                "VALUES ('12345678', 'FURNIZOR DE TEST SRL', 'J40/1/2020', 'x', 'x')");

    const json march = stats("?month=3&year=2025");
    EXPECT_EQ(march["working_days_remaining"], 21);
    // 400 is the single contract's 50 EUR hourly rate times 8, and 8400 is that 400 times the 21
    // working days.
    EXPECT_EQ(march["total_daily_rate_eur"], 400.0);
    EXPECT_EQ(march["earning_potential_eur"], 8400.0);

    const json clients = march["top_clients"];
    ASSERT_EQ(clients.size(), 2u) << clients;
    // 7140 is 1190 from F-1 plus 5950 from F-2; the unpaid F-3 and the April F-5 are left out.
    EXPECT_EQ(clients[0], (json{{"name", "Client Exemplu SA"}, {"total_amount", 7140.0}, {"currency", "EUR"},
                                {"invoice_count", 2}}));
    EXPECT_EQ(clients[1]["name"], "Kunde GmbH");
    EXPECT_EQ(clients[1]["invoice_count"], 1);

    // Supplier 12345678 counts A-1 and A-2 (119 each, 238) but not the February A-0 or the sent
    // message 4005. 99999999 is missing from known_businesses, so it is named by its CIF.
    EXPECT_EQ(march["top_suppliers"],
              (json{{{"name", "FURNIZOR DE TEST SRL"}, {"total_amount", 238.0}, {"currency", "RON"}, {"invoice_count", 2}},
                    {{"name", "CIF 99999999"}, {"total_amount", 119.0}, {"currency", "RON"}, {"invoice_count", 1}}}));

    // Unsent invoices to the Romanian client are late whatever month is shown; the German one is not.
    for (const std::string query : {"?month=3&year=2025", "?month=6&year=2020"}) {
        std::vector<std::string> late;
        const json body = stats(query);
        for (const auto& o : body["efactura_overdue_invoices"]) late.push_back(o["invoice_number"]);
        // The list runs newest issue date first (04-01, 03-20, 03-12, 03-05, 01-15). Paid invoices
        // are included, and F-4 for the German client is not.
        EXPECT_EQ(late, (std::vector<std::string>{"F-5", "F-2", "F-3", "F-1", "F-0"})) << query;
    }
    const json first = stats("?month=3&year=2025")["efactura_overdue_invoices"][0];
    EXPECT_EQ(first, (json{{"invoice_number", "F-5"}, {"counterpart_name", "Client Exemplu SA"},
                           {"issue_date", "2025-04-01T00:00:00"}, {"total_amount", 1190.0}, {"currency", "RON"}}));
}

TEST_F(DashboardApi, WarnsWhenTheLastSyncIsOlderThanThreeDays) {
    const auto now = std::chrono::system_clock::now();
    // INSERT OR REPLACE on the single row with id 1, so each call replaces the previous sync time.
    const auto synced = [&](std::chrono::hours ago) {
        const std::string when = quorvel::to_utc_iso(now - ago);
        f.db().prepare("INSERT OR REPLACE INTO app_state (id, last_efactura_sync, created_at, updated_at) "
                       "VALUES (1, ?, 'x', 'x')")
            .bind_all(when)
            .run();
        return when;
    };
    const std::string five_days = synced(std::chrono::hours(5 * 24 + 1));
    json body = stats("?month=3&year=2025");
    EXPECT_EQ(body["efactura_sync_warning"], "eFactura sync is 5 days old. Please sync soon.");
    EXPECT_FALSE(body["last_efactura_sync"].is_null());

    // Three days and twenty hours gives no warning, so the age counts whole days and warns only
    // past three.
    synced(std::chrono::hours(3 * 24 + 20));
    EXPECT_TRUE(stats("?month=3&year=2025")["efactura_sync_warning"].is_null());
}
