/*
 * Checks the single-row business settings endpoint against its stored table. A new database
 * answers an all-empty record stored as row 1, and PUT replaces the whole record. Malformed fields
 * are refused without touching what is stored. kEmpty is the answer for an empty database, and
 * each test changes it field by field to build the expected answer.
 */
#include <gtest/gtest.h>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

// Holds every field's empty value. Only currency has a non-empty default, and reg_date is null
// rather than an empty string.
const json kEmpty = {{"company_name", ""}, {"address", ""},       {"country", ""},       {"county", ""},
                     {"city", ""},         {"tax_id", ""},        {"reg_number", ""},    {"vat_code", ""},
                     {"vat_payer", false}, {"contact", ""},       {"contact_email", ""}, {"contact_phone", ""},
                     {"website", ""},      {"currency", "RON"},   {"logo_path", ""},     {"reg_date", nullptr}};

}  // namespace

TEST(BusinessSettings, NewDatabaseAnswersDefaultsAndKeepsRowOne) {
    TestServer server;
    auto res = server.get("/api/business-settings");
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.json_body(), kEmpty);
    // Opens the business database file directly to see the stored row without going through the
    // API.
    Connection conn(server.base_dir() / "data/default/quorvel.db");
    auto stmt = conn.prepare("SELECT id FROM business_settings");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.get_int(0), 1);
}

TEST(BusinessSettings, PutReplacesEveryFieldAndStoresIdentifiersInTheirColumns) {
    TestServer server;
    json full = {{"company_name", "Firma Ștefan S.R.L."}, {"address", "Str. Lungă 1"}, {"country", "România"},
                 {"county", "Cluj"}, {"city", "Cluj-Napoca"}, {"tax_id", "J12/123/2020"}, {"reg_number", "RO12345678"},
                 {"vat_code", "RO12345678"}, {"vat_payer", true}, {"contact", "Ana"}, {"contact_email", "a@x.ro"},
                 {"contact_phone", "0700"}, {"website", "x.ro"}, {"currency", "EUR"}, {"logo_path", "logo.png"},
                 {"reg_date", "2020-03-15"}};
    auto res = server.put("/api/business-settings", full);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), full);
    EXPECT_EQ(server.get("/api/business-settings").json_body(), full);
    {
        Connection conn(server.base_dir() / "data/default/quorvel.db");
        // Reads the identifier columns back to show that each value landed in the column of its
        // own name, with vat_payer stored as the integer 1 and reg_date as the given text.
        auto stmt = conn.prepare("SELECT reg_number, tax_id, vat_payer, reg_date FROM business_settings WHERE id = 1");
        ASSERT_TRUE(stmt.step());
        EXPECT_EQ(stmt.get_text(0), "RO12345678");
        EXPECT_EQ(stmt.get_text(1), "J12/123/2020");
        EXPECT_EQ(stmt.get_int(2), 1);
        EXPECT_EQ(stmt.get_text(3), "2020-03-15");
    }
    // A field left out is cleared, not kept.
    auto partial = server.put("/api/business-settings", json{{"company_name", "Acme SRL"}});
    // The expected answer is the empty record with only company_name set, which shows that a
    // partial PUT acts as a full replace.
    json expected = kEmpty;
    expected["company_name"] = "Acme SRL";
    EXPECT_EQ(partial.json_body(), expected);
    EXPECT_EQ(server.get("/api/business-settings").json_body(), expected);
}

TEST(BusinessSettings, MalformedFieldsAnswer422AndChangeNothing) {
    TestServer server;
    server.put("/api/business-settings", json{{"company_name", "Kept"}});
    // An impossible calendar date, a date in another format, a non-boolean vat_payer and a numeric
    // name each fail validation. detail is a list whose first entry locates the error in the body.
    for (const json& body : {json{{"reg_date", "2020-02-30"}}, json{{"reg_date", "15.03.2020"}},
                             json{{"vat_payer", "perhaps"}}, json{{"company_name", 12}}}) {
        auto res = server.put("/api/business-settings", body);
        EXPECT_EQ(res.status, 422) << body.dump();
        EXPECT_EQ(res.json_body()["detail"][0]["loc"][0], "body");
    }
    // The name stored before the refused requests is still there, so none of them wrote anything.
    EXPECT_EQ(server.get("/api/business-settings").json_body()["company_name"], "Kept");
}
