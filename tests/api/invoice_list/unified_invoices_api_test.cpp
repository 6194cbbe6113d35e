/*
 * Tests the unified invoice list endpoint, which merges issued invoices, e-Factura messages and
 * external invoices into one newest-first page. The suite shares one server built once in
 * SetUpTestSuite with seven records of different origins, so tests that add rows or tags delete
 * them before returning to keep that data intact for later tests. list fetches a page and records
 * a failure on any non-200 status; numbers reduces a page to its invoice numbers so order checks
 * stay short.
 */
#include <gtest/gtest.h>

#include <set>

#include "api/invoice_list/invoice_list_fixture.h"

using namespace quorvel::testing;

namespace {

class UnifiedInvoicesApi : public ::testing::Test {
protected:
    // FC-0042 issued and sent through e-Factura (matched); FC-0043 issued only; a received
    // invoice, a received message without a number, an error notice, and an external invoice.
    static void SetUpTestSuite() {
        server_ = new TestServer();
        fixture_ = new InvoiceListFixture(*server_);
        auto& f = *fixture_;
        matched_id_ = f.invoices.create("FC-0042", {{"issue_date", "2025-03-10"}});
        local_id_ = f.invoices.create("FC-0043", {{"issue_date", "2025-03-12"}, {"client_id", f.invoices.german_client}});
        // Seller and buyer are passed explicitly for the sent message, while the received messages
        // keep the fixture's default parties.
        f.message("3001", "FACTURA TRIMISA", "2025-03-10 12:00:00.000000", "FC-0042", "12345678", "18547290");
        f.message("3002", "FACTURA PRIMITA", "2025-03-11 09:30:00.000000", "FURN-7");
        // An empty number stores NULL, so the list falls back to the message id as the number;
        // seller 99999999 has no known_businesses row, which gives the 'Unknown' counterpart.
        f.message("3003", "FACTURA PRIMITA", "2025-03-05 00:00:00.000000", "", "99999999");
        // The error notice is never listed: seven records give five rows, because this notice is
        // dropped and message 3001 merges into FC-0042.
        f.message("3004", "ERORI FACTURA", "2025-03-06 00:00:00.000000", "");
        external_id_ = f.external("EXT-1", "2025-03-11T15:45:00");
        auto conn = f.db();
        // Names the fixture's default seller, so the received FURN-7 row shows this business name
        // as its counterpart.
        conn.exec("INSERT INTO known_businesses (cui, name, reg_com, created_at, updated_at) "
                  "VALUES ('87654321', 'FURNIZOR DE TEST SRL', 'J40/1/2020', 'x', 'x')");
    }
    static void TearDownTestSuite() {
        delete fixture_;
        delete server_;
    }

    static json list(const std::string& query = "") {
        auto res = server_->get("/api/invoices/unified" + query);
        EXPECT_EQ(res.status, 200) << query << res.body;
        return res.json_body();
    }
    static std::vector<std::string> numbers(const json& page) {
        std::vector<std::string> out;
        for (const auto& item : page["invoices"]) out.push_back(item["invoice_number"]);
        return out;
    }

    static TestServer* server_;
    static InvoiceListFixture* fixture_;
    static int64_t matched_id_, local_id_, external_id_;
};
TestServer* UnifiedInvoicesApi::server_ = nullptr;
InvoiceListFixture* UnifiedInvoicesApi::fixture_ = nullptr;
int64_t UnifiedInvoicesApi::matched_id_ = 0, UnifiedInvoicesApi::local_id_ = 0, UnifiedInvoicesApi::external_id_ = 0;

TEST_F(UnifiedInvoicesApi, EveryOriginSitsInOneListNewestFirst) {
    const json page = list();
    // Newest first across origins; EXT-1 precedes FURN-7 because both fall on the same day and the
    // external invoice's time of day is later.
    EXPECT_EQ(numbers(page), (std::vector<std::string>{"FC-0043", "EXT-1", "FURN-7", "FC-0042", "3003"}));
    EXPECT_EQ(page["total_count"], 5);
    EXPECT_EQ(page["limit"], 100);
    EXPECT_EQ(page["offset"], 0);

    const json& local = page["invoices"][0];
    EXPECT_EQ(local["record_type"], "invoice");
    EXPECT_EQ(local["invoice_id"], local_id_);
    // On a local invoice counterpart_id carries the invoice id, not a client id.
    EXPECT_EQ(local["counterpart_id"], local_id_);
    EXPECT_EQ(local["counterpart_name"], "Kunde GmbH");
    EXPECT_EQ(local["counterpart_country"], "DE");
    EXPECT_EQ(local["issue_date"], "2025-03-12T00:00:00");
    EXPECT_EQ(local["due_date"], local["issue_date"]);
    EXPECT_EQ(local["total_amount"], 1190.0);
    EXPECT_EQ(local["invoice_currency"], "RON");
    EXPECT_EQ(local["source"], "LOCAL_CREATED");
    EXPECT_EQ(local["direction"], "OUTGOING");
    EXPECT_EQ(local["tags"], json::array({"created"}));
    EXPECT_EQ(local["status"], "ISSUED");
    EXPECT_EQ(local["invoice_type"], "INVOICE");
    EXPECT_TRUE(local["id"].is_null());
    EXPECT_TRUE(local["efactura_message_id"].is_null());
    EXPECT_EQ(local["efactura_overdue"], false);  // a German client

    const json& external = page["invoices"][1];
    EXPECT_EQ(external["record_type"], "external");
    EXPECT_EQ(external["external_invoice_id"], external_id_);
    // External invoices have no counterpart id and report 0.
    EXPECT_EQ(external["counterpart_id"], 0);
    EXPECT_EQ(external["counterpart_name"], "Hetzner Online GmbH");
    EXPECT_EQ(external["source"], "EXTERNAL");
    EXPECT_EQ(external["direction"], "INCOMING");
    EXPECT_EQ(external["invoice_currency"], "EUR");
    EXPECT_EQ(external["status"], "UNKNOWN");

    const json& received = page["invoices"][2];
    EXPECT_EQ(received["record_type"], "efactura");
    EXPECT_EQ(received["efactura_message_id"], "3002");
    // A message row reports its message id in both id fields.
    EXPECT_EQ(received["efactura_message_id_fk"], "3002");
    EXPECT_EQ(received["counterpart_name"], "FURNIZOR DE TEST SRL");
    EXPECT_EQ(received["source"], "EFACTURA_RECEIVED");
    EXPECT_EQ(received["direction"], "INCOMING");
    EXPECT_EQ(received["invoice_currency"], "RON");  // none stored
    EXPECT_EQ(received["status"], "downloaded");

    const json& matched = page["invoices"][3];
    // The matched row takes its counterpart from the invoice's client, not from the message.
    EXPECT_EQ(matched["record_type"], "matched");
    EXPECT_EQ(matched["invoice_id"], matched_id_);
    EXPECT_EQ(matched["efactura_message_id_fk"], "3001");
    EXPECT_EQ(matched["counterpart_name"], "Client Exemplu SA");
    EXPECT_EQ(matched["efactura_overdue"], false);  // it went through e-Factura

    const json& unnumbered = page["invoices"][4];
    EXPECT_EQ(unnumbered["invoice_number"], "3003");
    EXPECT_EQ(unnumbered["counterpart_name"], "Unknown");
}

TEST_F(UnifiedInvoicesApi, FiltersCombineAndUnknownValuesDropTheirFilter) {
    auto conn = fixture_->db();
    conn.exec("INSERT INTO efactura_message_tags VALUES ('3002', 'paid', '2025-03-12T00:00:00Z')");
    conn.exec("INSERT INTO external_invoice_tags VALUES (" + std::to_string(external_id_) +
              ", 'paid', 'x', 'x', 'x'), (" + std::to_string(external_id_) + ", 'sent', 'x', 'x', 'x')");
    // Repeated tags parameters must all match; a comma-joined value is not split but read as one
    // unusable name, and it, like unknown direction, source or excluding_tags values, drops its
    // filter instead of emptying the page.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"?direction=INCOMING", {"EXT-1", "FURN-7", "3003"}},
        {"?direction=OUTGOING&source=LOCAL_CREATED", {"FC-0043", "FC-0042"}},
        {"?source=EFACTURA_RECEIVED", {"FURN-7", "3003"}},
        {"?direction=sideways&source=outgoing", {"FC-0043", "EXT-1", "FURN-7", "FC-0042", "3003"}},
        {"?tags=paid", {"EXT-1", "FURN-7"}},
        {"?tags=paid&tags=sent", {"EXT-1"}},
        {"?tags=paid,sent", {"FC-0043", "EXT-1", "FURN-7", "FC-0042", "3003"}},
        {"?excluding_tags=paid", {"FC-0043", "FC-0042", "3003"}},
        {"?tags=created&excluding_tags=Paid", {"FC-0043", "FC-0042"}},
        {"?date_from=2025-03-11&date_to=2025-03-11T23:59:59", {"EXT-1", "FURN-7"}},
        {"?date_to=2025-03-11", {"FC-0042", "3003"}},  // midnight: that day's later hours are out
        {"?limit=2&offset=1", {"EXT-1", "FURN-7"}},
    };
    for (const auto& [query, expected] : cases) {
        const json page = list(query);
        EXPECT_EQ(numbers(page), expected) << query;
    }
    // total_count counts every row matching the filters before limit and offset cut the page:
    // three incoming rows, two returned from offset 1.
    const json page = list("?limit=2&offset=1&direction=INCOMING");
    EXPECT_EQ(page["total_count"], 3);
    EXPECT_EQ(page["limit"], 2);
    EXPECT_EQ(page["offset"], 1);
    EXPECT_EQ(page["invoices"].size(), 2u);
    // Only the external invoice carries sent, and its tags list both names; they are compared as a
    // set because their order is not checked.
    const json tagged = list("?tags=sent")["invoices"][0];
    EXPECT_EQ(std::set<std::string>(tagged["tags"].begin(), tagged["tags"].end()),
              (std::set<std::string>{"paid", "sent"}));
    // Both deletes run in one exec so later tests see the untagged seed data.
    conn.exec("DELETE FROM efactura_message_tags; DELETE FROM external_invoice_tags");
}

TEST_F(UnifiedInvoicesApi, UnreadableDatesAndCountsAreRefused) {
    auto res = server_->get("/api/invoices/unified?date_from=2025-13-01");
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Invalid date_from format: 2025-13-01");
    res = server_->get("/api/invoices/unified?date_to=15.03.2025");
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Invalid date_to format: 15.03.2025");
    // A limit or offset that is not an integer fails request validation with 422, while an
    // unreadable date answers 400 naming its parameter.
    EXPECT_EQ(server_->get("/api/invoices/unified?limit=ten").status, 422);
    EXPECT_EQ(server_->get("/api/invoices/unified?offset=1.5").status, 422);
}

TEST_F(UnifiedInvoicesApi, OnlyTheNewestSentMessagePairsAndTheOthersStayListed) {
    // Two sent messages carry FC-0043's number; only the newer, 3011, pairs with the invoice, and
    // the older, 3010, stays a separate efactura row.
    fixture_->message("3010", "FACTURA TRIMISA", "2025-03-13 08:00:00.000000", "FC-0043");
    fixture_->message("3011", "FACTURA TRIMISA", "2025-03-14 08:00:00.000000", "FC-0043");
    fixture_->message("3012", "FACTURA PRIMITA", "2025-03-14 09:00:00.000000", "FC-0042");  // a supplier's number
    // The matched row sorts by the invoice's issue date, which is older than both messages, so it
    // comes last even though its message is the newest.
    const json page = list("?date_from=2025-03-12");
    ASSERT_EQ(numbers(page), (std::vector<std::string>{"FC-0042", "FC-0043", "FC-0043"})) << page.dump();
    EXPECT_EQ(page["invoices"][0]["record_type"], "efactura");
    EXPECT_EQ(page["invoices"][1]["record_type"], "efactura");
    EXPECT_EQ(page["invoices"][1]["efactura_message_id_fk"], "3010");
    EXPECT_EQ(page["invoices"][2]["record_type"], "matched");
    EXPECT_EQ(page["invoices"][2]["efactura_message_id_fk"], "3011");
    EXPECT_EQ(page["invoices"][2]["counterpart_name"], "Kunde GmbH");
    // Removes the added messages so FC-0043 is listed unmatched again for the other tests in the
    // shared suite.
    fixture_->db().exec("DELETE FROM efactura_messages WHERE message_id IN ('3010', '3011', '3012')");
}

}  // namespace
