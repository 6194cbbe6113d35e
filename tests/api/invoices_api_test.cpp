/*
 * Tests the issued-invoice endpoints, covering create, read, list by client, patch and delete,
 * with their effects on series counters, line items, tags and generated documents. One server
 * serves the suite, and the active business's database path is read once from the API so tests can
 * open their own SQLite connections to check stored rows. Helpers make clients, series with a '-'
 * separator, line items and create bodies with a fixed issue date and IBAN; create_ok expects 200
 * and returns the invoice object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "common/local_datetime.h"
#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::LocalDateTime;
namespace db = quorvel::db;

namespace {

// One server for the suite; each test makes its own clients, series and invoice numbers.
class InvoicesApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new TestServer();
        auto active = server_->get("/api/businesses/active").json_body();
        // The path comes from the active business, so direct SQL in the tests reads and writes the
        // same file the server uses.
        db_path_ = new std::string(active["db_path"].get<std::string>());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete db_path_;
    }

    TestServer& server() { return *server_; }
    // Each call opens a new connection; tests drop it at the end of their scope.
    db::Connection conn() { return db::Connection(*db_path_); }

    int64_t client(const std::string& name, const std::string& currency = "RON", int days = 30) {
        auto res = server().post("/api/clients", {{"name", name},
                                                  {"address", "Str. Lunga 1"},
                                                  {"currency", currency},
                                                  {"payment_due_days", days}});
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body()["id"].get<int64_t>();
    }
    // A stored document row and its file under the business directory, as the document store keeps them.
    std::filesystem::path add_document(const std::string& category, const std::string& entity_id,
                                       const std::string& filename) {
        // rel is relative to the directory holding the database; the row stores rel while the file
        // is written at the absolute path, which the tests later check for existence.
        const std::string rel = "test-docs/" + category + "/" + entity_id + "/" + filename;
        const auto file = std::filesystem::path(*db_path_).parent_path() / rel;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream writes seven bytes and closes at the end of the statement, matching
        // the file_size of 7 in the row.
        std::ofstream(file) << "content";
        auto c = conn();
        c.prepare("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, mime_type, "
                  "created_at, updated_at) VALUES (?, ?, ?, 'pdf', ?, 7, 'application/pdf', 'x', 'x')")
            .bind_all(category, entity_id, filename, rel)
            .run();
        return file;
    }
    int64_t documents_of(const std::string& category, const std::string& entity_id) {
        return count_rows("SELECT COUNT(*) FROM documents WHERE category = '" + category + "' AND entity_id = '" +
                          entity_id + "'");
    }
    int64_t series(const std::string& prefix) {
        auto res =
            server().post("/api/invoice-series", {{"name", prefix}, {"prefix", prefix}, {"separator", "-"}});
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body()["id"].get<int64_t>();
    }
    int64_t counter(int64_t series_id) {
        return server()
            .get("/api/invoice-series/" + std::to_string(series_id))
            .json_body()["counter"]
            .get<int64_t>();
    }
    // Default line: 10 × 85.0 = 850.00 subtotal, 850 × 0.19 = 161.50 VAT, 1011.50 total; vat is a
    // fraction, not a percent.
    static json line(double quantity = 10, double price = 85.0, double vat = 0.19) {
        return {{"description", "Development"},
                {"quantity", quantity},
                {"unit_price", price},
                {"unit", "hours"},
                {"vat_rate", vat}};
    }
    json body(int64_t client_id, int64_t series_id, const std::string& number,
              json items = json::array({line()})) {
        return {{"client_id", client_id},     {"invoice_series_id", series_id},
                {"invoice_number", number},   {"items", items},
                {"issue_date", "2025-01-15"}, {"bank_account_iban", "RO49AAAA1B31007593840000"}};
    }
    json create_ok(const json& b) {
        auto res = server().post("/api/invoices", b);
        EXPECT_EQ(res.status, 200) << b.dump() << " -> " << res.body;
        return res.json_body()["invoice"];
    }
    std::string invoice_path(const json& inv) {
        return "/api/invoices-db/" + std::to_string(inv["id"].get<int64_t>());
    }
    int64_t count_rows(const std::string& sql) {
        auto c = conn();
        auto stmt = c.prepare(sql);
        stmt.step();
        return stmt.get_int(0);
    }

    static TestServer* server_;
    static std::string* db_path_;
};
TestServer* InvoicesApi::server_ = nullptr;
std::string* InvoicesApi::db_path_ = nullptr;

TEST_F(InvoicesApi, WorkedExampleConvertsOnCreateAndNotOnRead) {
    const int64_t c = client("Acme GmbH", "EUR", 30);
    const int64_t s = series("WX");
    json b = body(c, s, "WX-0001");
    // With rate 4.97 the create converts each total: 850 × 4.97 = 4224.50, 161.5 × 4.97 = 802.655
    // rounded to 802.66, and 5027.16 in all.
    b["exchange_rate"] = 4.97;
    b["notes"] = "January";
    auto res = server().post("/api/invoices", b);
    ASSERT_EQ(res.status, 200) << res.body;
    // Checked on the raw body so the exact number text and the key order are pinned, not just the
    // values.
    EXPECT_NE(res.body.find("\"subtotal\":4224.5,\"total_vat\":802.66,\"total_amount\":5027.16"),
              std::string::npos)
        << res.body;
    const json created = res.json_body();
    EXPECT_EQ(created["message"], "Invoice created successfully");
    const json inv = created["invoice"];
    // The due date is the issue date plus the client's 30 payment days; the invoice currency
    // defaults to RON while the client's is EUR, and the create answer lists no items.
    EXPECT_EQ(inv, (json{{"id", inv["id"]},
                         {"invoice_number", "WX-0001"},
                         {"client_id", c},
                         {"client_name", "Acme GmbH"},
                         {"issue_date", "2025-01-15T00:00:00"},
                         {"due_date", "2025-02-14T00:00:00"},
                         {"client_currency", "EUR"},
                         {"invoice_currency", "RON"},
                         {"exchange_rate", 4.97},
                         {"subtotal", 4224.5},
                         {"total_vat", 802.66},
                         {"total_amount", 5027.16},
                         {"notes", "January"},
                         {"tags", {"created"}},
                         {"items", json::array()},
                         {"invoice_type", "INVOICE"},
                         {"storno_of_invoice_number", nullptr},
                         {"bank_account_iban", "RO49AAAA1B31007593840000"},
                         {"source", "LOCAL_CREATED"},
                         {"efactura_state", nullptr}}));
    // Key order is part of the answer.
    EXPECT_LT(res.body.find("\"id\""), res.body.find("\"invoice_number\""));
    EXPECT_LT(res.body.find("\"notes\""), res.body.find("\"tags\""));

    auto got = server().get(invoice_path(inv));
    ASSERT_EQ(got.status, 200);
    // The detail shows the unconverted line sums, 850, 161.5 and 1011.5, while the client list
    // below shows the converted stored total.
    EXPECT_NE(got.body.find("\"subtotal\":850.0,\"total_vat\":161.5,\"total_amount\":1011.5"),
              std::string::npos)
        << got.body;
    EXPECT_EQ(got.json_body()["items"], (json::array({{{"description", "Development"},
                                                       {"quantity", 10.0},
                                                       {"unit_price", 85.0},
                                                       {"unit", "hours"},
                                                       {"vat_rate", 0.19},
                                                       {"subtotal", 850.0},
                                                       {"vat_amount", 161.5},
                                                       {"total", 1011.5}}})));
    EXPECT_EQ(got.json_body()["tags"], json::array({"created"}));

    // The client list shows the stored, converted total.
    auto list = server().get("/api/invoices-db?client_id=" + std::to_string(c));
    EXPECT_EQ(list.json_body(), (json::array({{{"id", inv["id"]},
                                               {"invoice_number", "WX-0001"},
                                               {"issue_date", "2025-01-15T00:00:00"},
                                               {"total_amount", 5027.16},
                                               {"invoice_currency", "RON"},
                                               {"invoice_type", "INVOICE"},
                                               {"source", "LOCAL_CREATED"},
                                               {"efactura_state", nullptr}}})));
    // The create used the series, so its counter moved from 1 to 2 and the next proposal follows.
    EXPECT_EQ(counter(s), 2);
    EXPECT_EQ(server()
                  .get("/api/invoice-series/" + std::to_string(s) + "/next-invoice-number")
                  .json_body()["invoice_number"],
              "WX-0002");
}

TEST_F(InvoicesApi, FailedCreatesAnswerInCheckingOrderAndChangeNothing) {
    const int64_t c = client("Errors SRL");
    const int64_t s = series("ER");
    // Has no unit_price, unit or vat_rate.
    const json no_unit_price = {{"description", "x"}, {"quantity", 1}};
    const struct {
        const char* name;
        std::function<void(json&)> change;
        int status;
        std::string detail;  // exact unless it ends with '*'
    } cases[] = {
        {"unknown series",
         [&](json& b) {
             // Both ids are unknown, but the series is checked before the client, so its message
             // wins.
             b["invoice_series_id"] = 999999;
             b["client_id"] = 999999;
         },
         400, "Invoice series 999999 not found"},
        {"unknown client",
         [&](json& b) {
             // The client is checked before the lines, so the bad line is never reached.
             b["client_id"] = 999999;
             b["items"] = json::array({no_unit_price});
         },
         404, "Client '999999' not found"},
        {"line without price",
         [&](json& b) {
             // One bad line anywhere in the list fails the whole create.
             b["items"] = json::array({line(), no_unit_price});
         },
         400, "Invalid line item: 'unit_price'"},
        {"line without description",
         [&](json& b) {
             b["items"] = json::array({{{"quantity", 1}, {"unit_price", 1}}});
         },
         400, "Invalid line item: 'description'"},
        {"zero quantity", [&](json& b) { b["items"] = json::array({line(0)}); }, 400,
         "Invalid line item: Quantity cannot be zero"},
        {"negative price", [&](json& b) { b["items"] = json::array({line(1, -5)}); }, 400,
         "Invalid line item: Unit price cannot be negative"},
        {"vat as percent", [&](json& b) { b["items"] = json::array({line(1, 5, 19)}); }, 400,
         "Invalid line item: VAT rate must be between 0 and 1"},
        {"unreadable quantity",
         [&](json& b) {
             // A text that is not a number fails parsing; the rest of the detail is not pinned.
             json l = line();
             l["quantity"] = "ten";
             b["items"] = json::array({l});
         },
         400, "Invalid line item: *"},
        {"storno without original",
         [&](json& b) {
             // Negative quantities are allowed on STORNO, so the missing original number is what
             // fails.
             b["invoice_type"] = "STORNO";
             b["items"] = json::array({line(-1)});
         },
         400, "STORNO invoices must reference an original invoice number"},
        {"storno of unknown",
         [&](json& b) {
             b["invoice_type"] = "STORNO";
             b["storno_of_invoice_number"] = "NOPE-1";
             b["items"] = json::array({line(-1)});
         },
         400, "Original invoice 'NOPE-1' not found"},
        {"no lines", [&](json& b) { b["items"] = json::array(); }, 400,
         "Cannot create invoice: Invoice must have at least one line item"},
        {"empty number", [&](json& b) { b["invoice_number"] = ""; }, 400,
         "Cannot create invoice: Invoice number is required"},
        {"negative on invoice", [&](json& b) { b["items"] = json::array({line(-1)}); }, 400,
         "Cannot create invoice: Invoice line items must have positive quantities"},
        {"zero rate", [&](json& b) { b["exchange_rate"] = 0; }, 400,
         "Cannot create invoice: Exchange rate must be positive"},
        {"null quantity",
         [&](json& b) {
             json l = line();
             l["quantity"] = nullptr;
             b["items"] = json::array({l});
         },
         500, "*"},
        {"line not an object", [&](json& b) { b["items"] = json::array({"ten hours"}); }, 500, "*"},
        {"no bank account", [&](json& b) { b.erase("bank_account_iban"); }, 422, "*"},
        {"null bank account", [&](json& b) { b["bank_account_iban"] = nullptr; }, 422, "*"},
        {"malformed issue date", [&](json& b) { b["issue_date"] = "15.01.2025"; }, 500, "*"},
        {"unknown type", [&](json& b) { b["invoice_type"] = "CREDIT"; }, 422, "*"},
        {"items not a list", [&](json& b) { b["items"] = "x"; }, 422, "*"},
        {"no client id", [&](json& b) { b.erase("client_id"); }, 422, "*"},
    };
    // Each case starts from a valid body and changes one thing, so the expected detail names the
    // first check that fails.
    for (const auto& k : cases) {
        json b = body(c, s, "ER-0001");
        k.change(b);
        auto res = server().post("/api/invoices", b);
        EXPECT_EQ(res.status, k.status) << k.name << ": " << res.body;
        // Answers from request validation (422) are checked by status alone.
        if (k.status != 422) {
            const std::string detail =
                res.json_body()["detail"].is_string() ? res.json_body()["detail"].get<std::string>() : "";
            // A trailing '*' turns the expected detail into a prefix: rfind at position 0 returns
            // 0 only when the detail starts with it.
            if (k.detail.back() == '*')
                EXPECT_EQ(detail.rfind(k.detail.substr(0, k.detail.size() - 1), 0), 0u)
                    << k.name << ": " << detail;
            else
                EXPECT_EQ(detail, k.detail) << k.name;
        }
    }
    // No failed create used the series or stored a row, so ER-0001 is still free.
    EXPECT_EQ(counter(s), 1);
    EXPECT_EQ(count_rows("SELECT COUNT(*) FROM invoices WHERE invoice_number = 'ER-0001'"), 0);
    // A numeric text is read as a number.
    json b = body(c, s, "ER-0001",
                  json::array({{{"description", "x"}, {"quantity", "10"}, {"unit_price", " 8.5 "}}}));
    auto inv = create_ok(b);
    EXPECT_EQ(inv["subtotal"], 85.0);
    EXPECT_EQ(counter(s), 2);
}

// Amounts that no double holds with its cents are the caller's mistake: 400 naming what grew too
// large, nothing stored, the counter and the stored invoice unchanged.
TEST_F(InvoicesApi, AmountsOutOfRangeAnswer400AndChangeNothing) {
    const int64_t c = client("Huge GmbH", "EUR");
    const int64_t s = series("HG");
    const std::string line_msg = "Quantity times unit price must be below 10000000000000";
    const struct {
        const char* name;
        json items;
        double rate;
        std::string detail;
    } creates[] = {
        {"product beyond a double", json::array({line(1e200, 1e200)}), 4.97, "Invalid line item: " + line_msg},
        {"numeric texts", json::array({{{"description", "x"}, {"quantity", "1e200"}, {"unit_price", "1e200"}}}), 4.97,
         "Invalid line item: " + line_msg},
        {"rate beyond a double", json::array({line()}), 1e308,
         "Cannot create invoice: Invoice total times exchange rate must be below 10000000000000"},
        {"sum of lines", json::array({line(1, 9e12, 0), line(1, 9e12, 0)}), 1,
         "Cannot create invoice: Invoice total must be below 10000000000000"},
    };
    // Each create fails its own check: 1e200 × 1e200 overflows a double; a 1e308 rate overflows
    // the conversion; two 9e12 lines sum to 1.8e13, over the limit although each line is under it.
    for (const auto& k : creates) {
        json b = body(c, s, "HG-0001", k.items);
        b["exchange_rate"] = k.rate;
        auto res = server().post("/api/invoices", b);
        EXPECT_EQ(res.status, 400) << k.name << ": " << res.body;
        EXPECT_EQ(res.json_body()["detail"], k.detail) << k.name;
    }
    // The counter stays at 1 and HG-0001 is still free for the create below.
    EXPECT_EQ(counter(s), 1);
    EXPECT_EQ(count_rows("SELECT COUNT(*) FROM invoices WHERE invoice_number = 'HG-0001'"), 0);

    // Created without a rate, so the stored rate is 1.0 and the total 1011.5, which the refused
    // patches must leave unchanged.
    auto inv = create_ok(body(c, s, "HG-0001"));
    const std::string path = invoice_path(inv);
    const struct {
        const char* name;
        json body;
        std::string detail;
    } patches[] = {
        {"product beyond a double", {{"client_id", c}, {"items", json::array({line(1e200, 1e200)})}},
         "Cannot update invoice: " + line_msg},
        {"rate beyond a double", {{"client_id", c}, {"exchange_rate", 1e308}},
         "Cannot update invoice: Invoice total times exchange rate must be below 10000000000000"},
    };
    for (const auto& k : patches) {
        auto res = server().patch(path, k.body);
        EXPECT_EQ(res.status, 400) << k.name << ": " << res.body;
        EXPECT_EQ(res.json_body()["detail"], k.detail) << k.name;
    }
    const json stored = server().get(path).json_body();
    EXPECT_EQ(stored["exchange_rate"], 1.0);
    EXPECT_EQ(stored["total_amount"], 1011.5);

    // The largest amount still fits, to the cent.
    json largest = body(c, s, "HG-0002", json::array({line(1, 9999999999999.99, 0)}));
    largest["invoice_currency"] = "EUR";
    // 9999999999999.99 with no VAT stays just under the 10^13 limit and is stored exactly.
    auto big = create_ok(largest);
    EXPECT_EQ(server().get(invoice_path(big)).json_body()["total_amount"], 9999999999999.99);
}

TEST_F(InvoicesApi, DuplicateNumberFailsCleanly) {
    const int64_t c = client("Dup SRL");
    const int64_t s = series("DU");
    create_ok(body(c, s, "DU-0001"));
    // The repeat of DU-0001 with two other lines breaks the unique number and answers 500 with the
    // database message in the detail.
    auto res = server().post("/api/invoices", body(c, s, "DU-0001", json::array({line(1, 1), line(2, 2)})));
    EXPECT_EQ(res.status, 500);
    EXPECT_NE(res.json_body()["detail"].get<std::string>().find("UNIQUE"), std::string::npos) << res.body;
    // Only the first create raised the counter, and the first invoice still has its single line.
    EXPECT_EQ(counter(s), 2);
    EXPECT_EQ(count_rows("SELECT COUNT(*) FROM invoice_items it JOIN invoices i ON i.id = it.invoice_id "
                         "WHERE i.invoice_number = 'DU-0001'"),
              1);
}

TEST_F(InvoicesApi, ConcurrentCreatesOnOneSeriesEachRaiseTheCounter) {
    const int64_t c = client("Busy SRL");
    const int64_t s = series("CC");
    constexpr int kThreads = 8;
    // Sized before any thread starts, and each thread writes only its own slot, so the slots need
    // no locking.
    std::vector<int> statuses(kThreads + 2);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads + 2; ++i) {
        // The last two race for the same number.
        const std::string number = i < kThreads ? "CC-" + std::to_string(i) : "CC-SAME";
        threads.emplace_back(
            [&, i, number] { statuses[i] = server().post("/api/invoices", body(c, s, number)).status; });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(statuses[i], 200) << i;
    // Exactly one of the pair succeeds; a sum of 700 = 200 + 500 means the loser answers 500.
    EXPECT_EQ((statuses[kThreads] == 200) + (statuses[kThreads + 1] == 200), 1);
    EXPECT_EQ(statuses[kThreads] + statuses[kThreads + 1], 700);
    // The counter starts at 1 and rises once per successful create: 1 + 8 + 1 = 10.
    EXPECT_EQ(counter(s), 1 + kThreads + 1);
}

TEST_F(InvoicesApi, StornoTakesTheOriginalIssueDate) {
    const int64_t c = client("Storno SRL");
    const int64_t s = series("ST");
    create_ok(body(c, s, "ST-0001"));
    // STORNO lines carry negative quantities: −10 × 85 plus 19% VAT gives −1011.5.
    json b = body(c, s, "ST-0002", json::array({line(-10)}));
    b["invoice_type"] = "STORNO";
    b["storno_of_invoice_number"] = "ST-0001";
    // The requested issue date is kept, and the original's issue date is stored beside it.
    b["issue_date"] = "2025-03-01";
    auto inv = create_ok(b);
    EXPECT_EQ(inv["invoice_type"], "STORNO");
    EXPECT_EQ(inv["storno_of_invoice_number"], "ST-0001");
    EXPECT_EQ(inv["total_amount"], -1011.5);
    auto conn_ = conn();
    auto stmt = conn_.prepare(
        "SELECT storno_of_invoice_issue_date, issue_date FROM invoices WHERE invoice_number = 'ST-0002'");
    ASSERT_TRUE(stmt.step());
    // Dates are stored as text with microseconds.
    EXPECT_EQ(stmt.get_text(0), "2025-01-15 00:00:00.000000");
    EXPECT_EQ(stmt.get_text(1), "2025-03-01 00:00:00.000000");
    // The picker lists newest first.
    auto list = server().get("/api/invoices-db?client_id=" + std::to_string(c)).json_body();
    ASSERT_EQ(list.size(), 2u);
    // The storno has the later issue date, so it heads the list.
    EXPECT_EQ(list[0]["invoice_number"], "ST-0002");
}

TEST_F(InvoicesApi, CreateWithoutDateUsesTheCurrentLocalTime) {
    const int64_t c = client("Now SRL", "RON", 10);
    const int64_t s = series("NW");
    json b = body(c, s, "NW-0001");
    b.erase("issue_date");
    // Read before the request, so the server's clock reading must fall between the two local
    // readings.
    const LocalDateTime before = LocalDateTime::now();
    auto inv = create_ok(b);
    const auto issued = LocalDateTime::parse(inv["issue_date"].get<std::string>());
    ASSERT_TRUE(issued);
    EXPECT_GE(*issued, before.plus_days(0));
    EXPECT_LE(*issued, LocalDateTime::now());
    // The due date is the chosen issue time plus the client's 10 payment days.
    EXPECT_EQ(inv["due_date"], issued->plus_days(10).to_iso());
}

TEST_F(InvoicesApi, InactiveSeriesStillNumbersInvoices) {
    const int64_t c = client("Old SRL");
    const int64_t s = series("IN");
    // Deleting the series only deactivates it.
    ASSERT_EQ(server().del("/api/invoice-series/" + std::to_string(s)).status, 204);
    // A hand-typed number still uses the series, raising its counter to 2.
    create_ok(body(c, s, "typed by hand 77"));
    EXPECT_EQ(counter(s), 2);
    // The series moves on whatever number the invoice was stored under.
    EXPECT_EQ(server()
                  .get("/api/invoice-series/" + std::to_string(s) + "/next-invoice-number")
                  .json_body()["invoice_number"],
              "IN-0002");
}

TEST_F(InvoicesApi, PatchChangesWhatMayChangeAndKeepsTheRest) {
    const int64_t c = client("Patch SRL", "RON", 30);
    const int64_t other = client("Other SRL", "EUR", 7);
    const int64_t s = series("PA");
    // Three lines: 100 + 19% = 119, 2 × 50 + 0% = 100, 3 × 10 + 9% = 32.7, making 251.7 in all.
    const json items = json::array({line(1, 100, 0.19), line(2, 50, 0), line(3, 10, 0.09)});
    auto inv = create_ok(body(c, s, "PA-0001", items));
    const std::string path = invoice_path(inv);

    // Only the IBAN.
    auto res = server().patch(path, {{"client_id", c}, {"bank_account_iban", "RO09BCYP0000001234567890"}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"message", "Invoice updated successfully."}}));
    auto got = server().get(path).json_body();
    EXPECT_EQ(got["bank_account_iban"], "RO09BCYP0000001234567890");
    EXPECT_EQ(got["items"].size(), 3u);
    EXPECT_EQ(got["issue_date"], "2025-01-15T00:00:00");

    // A new day: due date from the other client's terms; the invoice keeps its own client.
    res = server().patch(path, {{"client_id", other}, {"issue_date", "2025-03-10"}, {"exchange_rate", 2.0}});
    ASSERT_EQ(res.status, 200) << res.body;
    got = server().get(path).json_body();
    EXPECT_EQ(got["issue_date"], "2025-03-10T00:00:00");
    // The other client's 7 payment days count from the new issue date.
    EXPECT_EQ(got["due_date"], "2025-03-17T00:00:00");
    EXPECT_EQ(got["client_id"], c);
    EXPECT_EQ(got["client_name"], "Patch SRL");
    EXPECT_EQ(got["exchange_rate"], 2.0);

    // Lines replaced: the middle one goes; line numbers close up and stored totals follow.
    res = server().patch(path, {{"client_id", c}, {"items", json::array({items[0], items[2]})}});
    ASSERT_EQ(res.status, 200) << res.body;
    got = server().get(path).json_body();
    ASSERT_EQ(got["items"].size(), 2u);
    EXPECT_EQ(got["items"][1]["quantity"], 3.0);
    EXPECT_EQ(got["total_amount"], 151.7);  // 119.00 + 32.70
    auto conn_ = conn();
    auto stmt = conn_.prepare(
        "SELECT line_number, quantity FROM invoice_items WHERE invoice_id = ? ORDER BY line_number");
    stmt.bind(1, inv["id"].get<int64_t>());
    std::vector<std::pair<int64_t, double>> rows;
    while (stmt.step()) rows.emplace_back(stmt.get_int(0), stmt.get_double(1));
    EXPECT_EQ(rows, (std::vector<std::pair<int64_t, double>>{{1, 1.0}, {2, 3.0}}));
    // The list by client reads the same recomputed stored total.
    EXPECT_EQ(server().get("/api/invoices-db?client_id=" + std::to_string(c)).json_body()[0]["total_amount"],
              151.7);

    // An empty list is allowed on update and leaves zero totals.
    res = server().patch(path, {{"client_id", c}, {"items", json::array()}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(server().get(path).json_body()["total_amount"], 0.0);
}

TEST_F(InvoicesApi, PatchRefusals) {
    const int64_t c = client("Refuse SRL");
    const int64_t s = series("RF");
    auto inv = create_ok(body(c, s, "RF-0001"));
    const std::string path = invoice_path(inv);
    const struct {
        const char* name;
        std::string path;
        json body;
        int status;
        std::string detail;
    } cases[] = {
        {"unknown invoice", "/api/invoices-db/999999", {{"client_id", c}}, 404, "Invoice '999999' not found"},
        {"unknown client", path, {{"client_id", 999999}}, 404, "Client '999999' not found"},
        {"zero quantity",
         path,
         {{"client_id", c}, {"items", json::array({line(0)})}},
         500,
         "Quantity cannot be zero"},
        {"negative rate",
         path,
         {{"client_id", c}, {"exchange_rate", -4.97}},
         500,
         "Exchange rate must be positive"},
        {"zero rate", path, {{"client_id", c}, {"exchange_rate", 0}}, 500, "Exchange rate must be positive"},
        {"bad date",
         path,
         {{"client_id", c}, {"issue_date", "2025-02-30"}},
         500,
         "Invalid issue_date '2025-02-30': expected YYYY-MM-DD"},
        {"line without unit",
         path,
         {{"client_id", c},
          {"items",
           json::array({{{"description", "x"}, {"quantity", 1}, {"unit_price", 1}, {"vat_rate", 0}}})}},
         422,
         ""},
        {"no client", path, json::object(), 422, ""},
    };
    // Patch checks that pass request validation answer 500, unlike create's 400; an empty expected
    // detail means only the status is compared.
    for (const auto& k : cases) {
        auto res = server().patch(k.path, k.body);
        EXPECT_EQ(res.status, k.status) << k.name << ": " << res.body;
        if (!k.detail.empty()) {
            EXPECT_EQ(res.json_body()["detail"], k.detail) << k.name;
        }
    }
    // None of the refused patches changed the stored invoice.
    EXPECT_EQ(server().get(path).json_body()["total_amount"], 1011.5);

    // Uploaded invoices are frozen.
    auto conn_ = conn();
    // Marking the row as sent through e-Factura blocks any further edit.
    conn_.prepare("UPDATE invoices SET source = 'EFACTURA_SENT' WHERE id = ?")
        .bind_all(inv["id"].get<int64_t>())
        .run();
    auto res = server().patch(path, {{"client_id", c}, {"bank_account_iban", "X"}});
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Cannot edit an invoice that has been uploaded to eFactura");
    EXPECT_EQ(server().get(path).json_body()["bank_account_iban"], "RO49AAAA1B31007593840000");
}

TEST_F(InvoicesApi, SavingKeepsTagTimesAndDropsUnknownTags) {
    const int64_t c = client("Tags SRL");
    const int64_t s = series("TG");
    auto inv = create_ok(body(c, s, "TG-0001"));
    const int64_t id = inv["id"].get<int64_t>();
    auto conn_ = conn();
    // Back-dates the created tag so the save can be seen to keep its time.
    conn_.prepare("UPDATE invoice_tags SET added_at = '2020-01-01T00:00:00+00:00' WHERE invoice_id = ?")
        .bind_all(id)
        .run();
    conn_
        .prepare(
            "INSERT INTO invoice_tags (invoice_id, tag_name, added_at) VALUES (?, 'paid', 'p'), (?, 'stray', "
            "'s')")
        .bind_all(id, id)
        .run();
    auto got = server().get(invoice_path(inv)).json_body();
    // Three rows were stored but only two are read back, so the stray name is not listed.
    EXPECT_EQ(got["tags"].size(), 2u) << got["tags"];

    // A patch that changes nothing still rewrites tags: known ones keep their added_at and unknown
    // ones are deleted.
    ASSERT_EQ(server().patch(invoice_path(inv), {{"client_id", c}}).status, 200);
    auto stmt =
        conn_.prepare("SELECT tag_name, added_at FROM invoice_tags WHERE invoice_id = ? ORDER BY tag_name");
    stmt.bind(1, id);
    std::vector<std::pair<std::string, std::string>> tags;
    while (stmt.step()) tags.emplace_back(stmt.get_text(0), stmt.get_text(1));
    EXPECT_EQ(tags, (std::vector<std::pair<std::string, std::string>>{
                        {"created", "2020-01-01T00:00:00+00:00"}, {"paid", "p"}}));
}

TEST_F(InvoicesApi, DeleteRemovesLinesAndTagsButNotTheCounter) {
    const int64_t c = client("Delete SRL");
    const int64_t s = series("DL");
    auto inv = create_ok(body(c, s, "DL-0001", json::array({line(), line(1, 1)})));
    const std::string id = std::to_string(inv["id"].get<int64_t>());
    auto res = server().del(invoice_path(inv));
    EXPECT_EQ(res.status, 204);
    EXPECT_TRUE(res.body.empty());
    EXPECT_EQ(count_rows("SELECT COUNT(*) FROM invoice_items WHERE invoice_id = " + id), 0);
    EXPECT_EQ(count_rows("SELECT COUNT(*) FROM invoice_tags WHERE invoice_id = " + id), 0);
    // Deleting the invoice does not hand its number back to the series.
    EXPECT_EQ(counter(s), 2);
    // A second delete finds nothing and answers 404 with the id in the detail.
    res = server().del(invoice_path(inv));
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Invoice '" + id + "' not found");
    EXPECT_EQ(server().get(invoice_path(inv)).status, 404);
}

TEST_F(InvoicesApi, ReadsSurviveAMissingClient) {
    const int64_t c = client("Gone SRL");
    const int64_t s = series("GN");
    auto inv = create_ok(body(c, s, "GN-0001"));
    // The client is deleted while its invoice remains.
    ASSERT_EQ(server().del("/api/clients/" + std::to_string(c)).status, 204);
    auto got = server().get(invoice_path(inv));
    ASSERT_EQ(got.status, 200);
    // A missing client reads as an empty name instead of an error.
    EXPECT_EQ(got.json_body()["client_name"], "");
    EXPECT_EQ(server().get("/api/invoices-db?client_id=999999").json_body(), json::array());
    // The list needs client_id; without it request validation answers 422.
    EXPECT_EQ(server().get("/api/invoices-db").status, 422);
}

}  // namespace

namespace {

TEST_F(InvoicesApi, PatchAndDeleteDiscardGeneratedFilesButKeepAttachments) {
    const int64_t c = client("Files SRL");
    const int64_t s = series("FL");
    auto inv = create_ok(body(c, s, "FL-0001"));
    // Generated files use the invoice number as entity id; the attachment has its own category,
    // and FL-0002's file belongs to another number.
    const auto pdf = add_document("invoice", "FL-0001", "FL-0001.pdf");
    const auto xml = add_document("invoice", "FL-0001", "FL-0001.xml");
    const auto attachment = add_document("invoice_attachment", "FL-0001", "contract.pdf");
    const auto other = add_document("invoice", "FL-0002", "FL-0002.pdf");

    // A successful patch drops this number's generated PDF and XML, rows and files alike, and
    // keeps the attachment and the other number's file.
    ASSERT_EQ(server().patch(invoice_path(inv), {{"client_id", c}, {"bank_account_iban", "RO09"}}).status, 200);
    EXPECT_EQ(documents_of("invoice", "FL-0001"), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_EQ(documents_of("invoice_attachment", "FL-0001"), 1);
    EXPECT_TRUE(std::filesystem::exists(attachment));
    EXPECT_EQ(documents_of("invoice", "FL-0002"), 1);
    EXPECT_TRUE(std::filesystem::exists(other));

    // A file generated again after the patch is removed when the invoice is deleted, and the
    // attachment still stays.
    const auto regenerated = add_document("invoice", "FL-0001", "FL-0001.pdf");
    ASSERT_EQ(server().del(invoice_path(inv)).status, 204);
    EXPECT_EQ(documents_of("invoice", "FL-0001"), 0);
    EXPECT_FALSE(std::filesystem::exists(regenerated));
    EXPECT_EQ(documents_of("invoice_attachment", "FL-0001"), 1);
    EXPECT_TRUE(std::filesystem::exists(attachment));
}

}  // namespace
