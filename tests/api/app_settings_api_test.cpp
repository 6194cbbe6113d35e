/*
 * Checks the app settings endpoint. A fresh business answers null for both fields and keeps
 * exactly one app_state row with id 1. A stored last sync time is answered back, with an all-zero
 * fractional part dropped.
 */
#include <gtest/gtest.h>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

TEST(AppSettings, NewBusinessAnswersNullAndKeepsRowOne) {
    TestServer server;
    auto res = server.get("/api/app-settings");
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.json_body(), (json{{"last_efactura_sync", nullptr}, {"startup_warning", nullptr}}));
    Connection conn(server.base_dir() / "data/default/quorvel.db");
    auto stmt = conn.prepare("SELECT id, created_at, updated_at FROM app_state");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.get_int(0), 1);
    EXPECT_FALSE(stmt.get_text(1).empty());
    EXPECT_FALSE(stmt.step()) << "exactly one row";
}

TEST(AppSettings, AnswersTheStoredTimeRenderedBack) {
    TestServer server;
    const std::pair<const char*, const char*> cases[] = {
        {"2025-07-20T11:22:00+00:00", "2025-07-20T11:22:00+00:00"},
        {"2025-07-20T11:22:00.123456+00:00", "2025-07-20T11:22:00.123456+00:00"},
        {"2025-07-20T11:22:00.000000+00:00", "2025-07-20T11:22:00+00:00"},
    };
    for (const auto& [stored, answered] : cases) {
        {
            Connection conn(server.base_dir() / "data/default/quorvel.db");
            conn.exec("DELETE FROM app_state");
            // The stored time goes in the second column, the one answered as last_efactura_sync.
            // The row is deleted first so id 1 stays unique.
            conn.prepare("INSERT INTO app_state VALUES (1, ?, 'x', 'x')").bind(1, stored).run();
        }
        EXPECT_EQ(server.get("/api/app-settings").json_body()["last_efactura_sync"], answered) << stored;
    }
}
