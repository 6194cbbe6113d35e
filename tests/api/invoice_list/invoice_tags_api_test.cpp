/*
 * Exercises the endpoints that add and remove a tag on a row of the unified invoice list. Each
 * test gets a fresh server holding two issued invoices and two e-Factura messages: a received one,
 * and a sent one whose number pairs it with the second invoice. A positive id in the path names an
 * invoice and a negative id names a message. The checks read both tag tables directly through the
 * fixture to see which side, or both, was written.
 */
#include <gtest/gtest.h>

#include "api/invoice_list/invoice_list_fixture.h"

using namespace quorvel::testing;

namespace {

class InvoiceTagsApi : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<TestServer>();
        fixture_ = std::make_unique<InvoiceListFixture>(*server_);
        local_ = fixture_->invoices.create("FC-0001");
        // matched_ shares its number with the sent message 3001234568, which pairs the two; local_
        // has no message.
        matched_ = fixture_->invoices.create("FC-0002");
        fixture_->message("3001234567", "FACTURA PRIMITA", "2025-01-16 10:00:00.000000", "FURN-1");
        fixture_->message("3001234568", "FACTURA TRIMISA", "2025-01-16 11:00:00.000000", "FC-0002");
    }

    std::string path(long long id, const std::string& tag) {
        return "/api/invoices/" + std::to_string(id) + "/tags/" + tag;
    }
    long long invoice_tags(long long id, const std::string& tag) {
        return fixture_->count("SELECT count(*) FROM invoice_tags WHERE invoice_id = " + std::to_string(id) +
                               " AND tag_name = '" + tag + "'");
    }
    long long message_tags(const std::string& id, const std::string& tag) {
        return fixture_->count("SELECT count(*) FROM efactura_message_tags WHERE message_id = '" + id +
                               "' AND tag_name = '" + tag + "'");
    }

    std::unique_ptr<TestServer> server_;
    std::unique_ptr<InvoiceListFixture> fixture_;
    int64_t local_ = 0, matched_ = 0;
};

TEST_F(InvoiceTagsApi, AnIssuedInvoiceGainsATagOnceAndLosesIt) {
    auto res = server_->post(path(local_, "paid"), json::object());
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"success", true}, {"message", "Tag 'paid' added successfully"}}));
    auto conn = fixture_->db();
    // Back-dates the first add so the second add can be shown to keep the existing row rather than
    // insert or replace one.
    conn.exec("UPDATE invoice_tags SET added_at = '2025-01-01T00:00:00Z' WHERE tag_name = 'paid'");

    ASSERT_EQ(server_->post(path(local_, "paid"), json::object()).status, 200);
    EXPECT_EQ(invoice_tags(local_, "paid"), 1);
    EXPECT_EQ(fixture_->count("SELECT count(*) FROM invoice_tags WHERE added_at = '2025-01-01T00:00:00Z'"), 1);
    // Tags do not exclude one another.
    ASSERT_EQ(server_->post(path(local_, "sent"), json::object()).status, 200);
    ASSERT_EQ(server_->post(path(local_, "received"), json::object()).status, 200);
    auto detail = server_->get("/api/invoices-db/" + std::to_string(local_)).json_body();
    EXPECT_EQ(detail["total_amount"], 1190.0);  // the save kept the invoice whole
    const json row = server_->get("/api/invoices/unified?tags=paid").json_body()["invoices"][0];
    // Four tags: the created tag the invoice already carried, plus the paid, sent and received
    // tags added here.
    EXPECT_EQ(row["tags"].size(), 4u);

    EXPECT_EQ(server_->del(path(local_, "paid")).status, 204);
    EXPECT_EQ(invoice_tags(local_, "paid"), 0);
    EXPECT_EQ(server_->del(path(local_, "paid")).status, 204);  // not there: no error
    // Removing one tag leaves the others, here the created tag set when the invoice was made.
    EXPECT_EQ(invoice_tags(local_, "created"), 1);
}

TEST_F(InvoiceTagsApi, ANegativeIdNamesAMessageAndAMatchedRowChangesOnBothSides) {
    // The sign is dropped and the digits are looked up as a message id, so only the message tag
    // table changes and no invoice row gets the tag.
    ASSERT_EQ(server_->post(path(-3001234567LL, "received"), json::object()).status, 200);
    EXPECT_EQ(message_tags("3001234567", "received"), 1);
    EXPECT_EQ(fixture_->count("SELECT count(*) FROM invoice_tags WHERE tag_name = 'received'"), 0);
    EXPECT_EQ(server_->del(path(-3001234567LL, "received")).status, 204);
    EXPECT_EQ(message_tags("3001234567", "received"), 0);

    // Tagging the paired invoice writes the tag on the invoice and on its message in one request,
    // and one delete removes both.
    ASSERT_EQ(server_->post(path(matched_, "paid"), json::object()).status, 200);
    EXPECT_EQ(invoice_tags(matched_, "paid"), 1);
    EXPECT_EQ(message_tags("3001234568", "paid"), 1);
    EXPECT_EQ(server_->del(path(matched_, "paid")).status, 204);
    EXPECT_EQ(invoice_tags(matched_, "paid"), 0);
    EXPECT_EQ(message_tags("3001234568", "paid"), 0);
}

TEST_F(InvoiceTagsApi, BadNamesAndMissingTargetsAnswerWithTheirMessage) {
    struct Case {
        std::string method;
        std::string path;
        int status;
        std::string detail;
    };
    // An unknown target answers 500 with its detail, not 404; the last case expects the smallest
    // 64-bit value to be reported by its digits without the sign.
    const Case cases[] = {
        {"POST", path(local_, "Paid"), 400, "Invalid tag name: Paid"},
        {"DELETE", path(local_, "overdue"), 400, "Invalid tag name: overdue"},
        {"POST", path(999, "Paid"), 400, "Invalid tag name: Paid"},  // the name is checked first
        {"POST", path(999, "paid"), 500, "Invoice '999' not found"},
        {"DELETE", path(999, "paid"), 500, "Invoice '999' not found"},
        {"POST", path(-42, "paid"), 500, "eFactura message '42' not found"},
        {"POST", "/api/invoices/-9223372036854775808/tags/paid", 500,
         "eFactura message '9223372036854775808' not found"},
    };
    // Each case sends one request and checks both the status and the exact detail text.
    for (const auto& c : cases) {
        auto res = c.method == "POST" ? server_->post(c.path, json::object()) : server_->del(c.path);
        EXPECT_EQ(res.status, c.status) << c.method << " " << c.path << " " << res.body;
        EXPECT_EQ(res.json_body()["detail"], c.detail) << c.path;
    }
}

// The invoice's side is written first; when the message's side fails, the request keeps neither.
TEST_F(InvoiceTagsApi, AFailureOnTheMessageSideUndoesTheInvoiceSide) {
    auto conn = fixture_->db();
    // The trigger aborts every insert into the message tag table, forcing the failure this test
    // needs; it lasts only this test because each test builds a new server.
    conn.exec("CREATE TRIGGER no_message_tags BEFORE INSERT ON efactura_message_tags "
              "BEGIN SELECT RAISE(ABORT, 'message tags are read-only'); END");
    auto res = server_->post(path(matched_, "paid"), json::object());
    EXPECT_EQ(res.status, 500);
    // Neither table holds the tag afterwards, so the earlier invoice-side insert was rolled back
    // with the failed request.
    EXPECT_EQ(invoice_tags(matched_, "paid"), 0);
    EXPECT_EQ(message_tags("3001234568", "paid"), 0);
}

}  // namespace
