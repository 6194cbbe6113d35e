/*
 * Checks the e-Factura message list and last-sync endpoints of a TestServer. store_message writes
 * rows straight into the business SQLite database, and the list endpoint then shapes them into
 * JSON. For each row it names the counterpart, looking the fiscal codes up through the
 * CloudStandIn whose URL is passed in QUORVEL_CLOUD_API_URL. The list answers 200 only once the
 * business settings hold a registration number.
 */
#include <gtest/gtest.h>

#include "persistence/database/sqlite.h"
#include "support/cloud_stand_in.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

// Messages as a synchronisation stores them, written straight into the business database.
void store_message(TestServer& server, const std::string& n, const std::string& created, const std::string& seller,
                   const std::string& buyer, const std::string& type) {
    Connection conn(server.base_dir() / "data/default/quorvel.db");
    // Only n, the creation date, both fiscal codes and the type vary; the status is always
    // 'downloaded'. n "1" gives request id req-1 and message id msg-1.
    conn.prepare("INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code, "
                 "beneficiary_fiscal_code, message_type, status, fetched_at, processed_at, created_at, updated_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, 'downloaded', '2026-12-01 08:00:00.000000', "
                 "'2026-12-01 08:00:05.500000', 'x', 'x')")
        .bind_all("req-" + n, "msg-" + n, created, seller, buyer, type)
        .run();
}

}  // namespace

TEST(EFacturaMessagesApi, ListsTheNewestFirstWithTheOtherPartyNamed) {
    CloudStandIn cloud;
    cloud.add("87654321", "FURNIZOR DE TEST SRL", "J40/1/2020");
    TestServer server(TestServer::Options{.env = {{"QUORVEL_CLOUD_API_URL", cloud.url()}}});

    auto res = server.get("/api/efactura/messages");
    // With no registration number in the business settings, the list fails with 500 before any
    // stored message is read.
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body(),
              (json{{"detail", "Failed to fetch messages: Company tax ID (CIF) is not configured in Business Settings"}}));

    ASSERT_EQ(server.put("/api/business-settings", {{"company_name", "Firma Mea SRL"}, {"reg_number", "RO12345678"}}).status, 200);
    store_message(server, "1", "2025-09-23 18:32:00.000000", "87654321", "12345678", "FACTURA PRIMITA");
    // The seller 12345678 matches the business's own code once RO is dropped, so this message is
    // one the business sent and its counterpart is the buyer.
    store_message(server, "2", "2025-09-24 09:00:00.000000", "12345678", "11112222", "FACTURA TRIMISA");
    res = server.get("/api/efactura/messages");
    ASSERT_EQ(res.status, 200) << res.body;
    const json messages = res.json_body()["messages"];
    ASSERT_EQ(messages.size(), 2u);
    // req-2 comes first because its creation date is later. Timestamps come back with a T, and a
    // zero fraction is dropped (08:00:00.000000 becomes 08:00:00) while 05.500000 is kept. A code
    // the lookup does not know is named "CIF " plus the code, with null reg_com and euid.
    EXPECT_EQ(messages[0], (json{{"request_id", "req-2"},
                                 {"message_id", "msg-2"},
                                 {"creation_date", "2025-09-24T09:00:00"},
                                 {"counterpart", {{"name", "CIF 11112222"}, {"cui", "11112222"}, {"reg_com", nullptr},
                                                  {"euid", nullptr}}},
                                 {"message_type", "FACTURA TRIMISA"},
                                 {"status", "downloaded"},
                                 {"fetched_at", "2026-12-01T08:00:00"},
                                 {"processed_at", "2026-12-01T08:00:05.500000"},
                                 {"error_message", nullptr}}))
        << "a message the business sent names the buyer; an unknown one by its code";
    // For a received message the seller is the counterpart. A known code brings its registry
    // number, and euid is "ROONRC." followed by that number.
    EXPECT_EQ(messages[1]["counterpart"], (json{{"name", "FURNIZOR DE TEST SRL"}, {"cui", "87654321"},
                                                {"reg_com", "J40/1/2020"}, {"euid", "ROONRC.J40/1/2020"}}));
    // Both counterpart codes went out in a single batch request.
    EXPECT_EQ(cloud.batch_request_count(), 1u) << "every code is looked up at once";
}

TEST(EFacturaMessagesApi, LastSyncIsNullUntilASynchronisationSucceeds) {
    TestServer server;
    auto res = server.get("/api/efactura/last-sync");
    ASSERT_EQ(res.status, 200);
    // A fresh server has never synchronised, so the value is null.
    EXPECT_EQ(res.json_body(), (json{{"last_efactura_sync", nullptr}}));
}
