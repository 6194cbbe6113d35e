#include <gtest/gtest.h>

#include <mutex>

#include "persistence/database/sqlite.h"
#include "support/stand_in_server.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

// Transactions written as an import leaves them, categories made through the API, and today's
// rates served by a page on loopback that the test can take down.
class ExpenseReportApi : public ::testing::Test {
protected:
    // Opens a fresh connection at the fixed default-business path on each call; nothing is held
    // between calls.
    Connection db() { return Connection(server.base_dir() / "data/default/quorvel.db"); }

    void store(const std::string& date, double amount, const std::string& currency,
               std::optional<long long> category_id) {
        // Ids come from a per-fixture counter starting at 1, so each hash, 'hash-1', 'hash-2' and
        // so on, is distinct.
        const int id = ++stored_;
        auto stmt = db().prepare(
            "INSERT INTO bank_transactions (id, transaction_hash, account_number, processing_date, amount, currency, "
            "transaction_type, beneficiary_name, transaction_details, intermediate_balance, import_date, category_id, "
            "created_at, updated_at) VALUES (?, ?, 'RO49INGB0000999900000001', ?, ?, ?, 'Transfer', 'x', 'plata', "
            "0, '2025-04-05T10:00:00', ?, 'c', 'u')");
        // bind_all fills the first five placeholders. The sixth, the category, is bound only when
        // given; otherwise it stays unbound, which SQLite treats as NULL.
        stmt.bind_all(id, "hash-" + std::to_string(id), date, amount, currency);
        if (category_id) stmt.bind(6, static_cast<int64_t>(*category_id));
        stmt.run();
    }

    long long category(const std::string& name, std::optional<long long> parent = std::nullopt) {
        json body{{"name", name}};
        if (parent) body["parent_id"] = *parent;
        auto res = server.post("/api/transaction-categories", body);
        // Creation must answer 201, and the returned id is what stored rows and expected rows
        // refer to.
        EXPECT_EQ(res.status, 201) << res.body;
        return res.json_body()["id"];
    }

    // The page's handler reads this flag under the same mutex, so a change applies from the next
    // rate request on.
    void rates_available(bool up) {
        std::lock_guard lock(mutex_);
        rates_up_ = up;
    }

    json report(const std::string& query = "") {
        auto res = server.get("/api/transactions/reports/expenses" + query);
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body()["rows"];
    }

    static json row(const std::string& category, json category_id, json parent, json parent_id,
                    const std::string& month, double total, int count) {
        return {{"category", category},       {"category_id", category_id}, {"parent_category", parent},
                {"parent_category_id", parent_id}, {"month", month},       {"total_ron", total},
                {"count", count}};
    }

    // Members are built in declaration order. The mutex and flag must exist before the page whose
    // handler uses them, and the page must exist before the server, whose environment needs the
    // page's URL. Destruction runs the other way, so the server stops first.
    int stored_ = 0;
    std::mutex mutex_;
    bool rates_up_ = true;
    StandInServer rates_page{[this](const StandInRequest&) {
        std::lock_guard lock(mutex_);
        if (!rates_up_) return StandInReply{503, "down", "text/plain"};
        return StandInReply{200,
                            "<div class=\"panel-heading\">Curs Bnr Azi</div>"
                            "<div class=\"panel-body\">1 EUR = 4.9735 Lei<br>1 USD = 4.5 Lei</div>",
                            "text/html"};
    }};
    // The handler ignores the request and answers every path alike, so the '/curs' suffix only has
    // to satisfy the server.
    TestServer server{TestServer::Options{.env = {{"QUORVEL_EXCHANGE_RATES_URL", rates_page.url() + "/curs"}}}};
};

}  // namespace

TEST_F(ExpenseReportApi, NoTransactionsGiveNoRows) {
    auto res = server.get("/api/transactions/reports/expenses");
    ASSERT_EQ(res.status, 200) << res.body;
    // With nothing stored, the body is exactly an empty rows array, not an error or null.
    EXPECT_EQ(res.body, R"({"rows":[]})");
}

TEST_F(ExpenseReportApi, SumsPerCategoryAndMonthInRonOrderedUnderTheirParents) {
    const long long car = category("Car");
    const long long fuel = category("Fuel", car);
    const long long office = category("Office");
    const long long lower = category("auto");  // lower case sorts after every capital
    const long long gone = category("Gone");

    store("2025-02-27", -1.0, "RON", office);
    store("2025-03-05", -100.0, "RON", office);
    store("2025-03-06", 30.0, "RON", office);
    store("2025-03-10", -50.125, "RON", car);
    store("2025-03-11", -20.0, "EUR", fuel);
    store("2025-03-12", -10.0, "RON", std::nullopt);
    store("2025-03-13", -5.0, "RON", gone);
    store("2025-03-14", 7.0, "GBP", lower);  // no rate: counted as it is
    // Deleting the category after its transaction is stored sends that -5.0 into Uncategorised,
    // alongside the uncategorised -10.0, giving -15.0 over 2 rows.
    ASSERT_EQ(server.del("/api/transaction-categories/" + std::to_string(gone)).status, 204);

    // Worked totals: Car's -50.125 rounds to -50.13; Fuel's -20 EUR times 4.9735 is -99.47; Office
    // is -100 + 30 = -70.0 over 2 rows; the 7 GBP stays 7.0. Rows go by month, then each parent
    // followed by its children, with Uncategorised ahead of the lower-case 'auto'.
    const json march = json::array({
        row("Car", car, nullptr, nullptr, "2025-03", -50.13, 1),
        row("Fuel", fuel, "Car", car, "2025-03", -99.47, 1),
        row("Office", office, nullptr, nullptr, "2025-03", -70.0, 2),
        row("Uncategorised", nullptr, nullptr, nullptr, "2025-03", -15.0, 2),
        row("auto", lower, nullptr, nullptr, "2025-03", 7.0, 1),
    });
    json all = json::array({row("Office", office, nullptr, nullptr, "2025-02", -1.0, 1)});
    for (const auto& r : march) all.push_back(r);
    EXPECT_EQ(report(), all);
    // Both bounds include their dates: the 27 February row drops out of March, and a date_to of 28
    // February keeps only that row.
    EXPECT_EQ(report("?date_from=2025-03-01&date_to=2025-03-31"), march);
    EXPECT_EQ(report("?date_to=2025-02-28"), json::array({all[0]}));

    // Without rates the EUR amount counts unconverted rather than failing the report.
    rates_available(false);
    // A one-day range picks the single EUR row, so its total of -20.0 shows the amount taken
    // without conversion.
    const json without_rates = report("?date_from=2025-03-11&date_to=2025-03-11");
    EXPECT_EQ(without_rates, json::array({row("Fuel", fuel, "Car", car, "2025-03", -20.0, 1)}));

    // The keys come in the documented order.
    auto res = server.get("/api/transactions/reports/expenses?date_from=2025-02-01&date_to=2025-02-28");
    // Compared as raw text, so both the key order and the -1.0 spelling of a whole total are
    // checked.
    EXPECT_EQ(res.body, R"({"rows":[{"category":"Office","category_id":)" + std::to_string(office) +
                            R"(,"parent_category":null,"parent_category_id":null,"month":"2025-02",)"
                            R"("total_ron":-1.0,"count":1}]})");
}

TEST_F(ExpenseReportApi, EveryTransactionInRangeCountsBeyondOnePage) {
    // More rows than one read of the store brings back, several on each date.
    db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12345) "
              "INSERT INTO bank_transactions (transaction_hash, account_number, processing_date, amount, currency, "
              "transaction_type, beneficiary_name, transaction_details, intermediate_balance, import_date, "
              "created_at, updated_at) SELECT 'h' || i, 'RO49INGB0000999900000001', "
              "'2025-05-' || printf('%02d', 1 + i % 28), -1.0, 'RON', 'Transfer', 'x', 'plata', 0, "
              "'2025-06-01T10:00:00', 'c', 'u' FROM n");
    // The 12345 rows of -1.0 RON, spread over days 01 to 28 by 1 + i % 28 and all without
    // category, must add up to one Uncategorised May row.
    EXPECT_EQ(report(), json::array({row("Uncategorised", nullptr, nullptr, nullptr, "2025-05", -12345.0, 12345)}));
}
