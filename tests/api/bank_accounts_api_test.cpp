/*
 * Drives the bank-accounts HTTP API through a TestServer, and each test starts its own server with
 * fresh data. The helpers build a request body, read the IBANs in the order the listing answers
 * them, and read the current default's IBAN. With them the tests can assert on ordering and on
 * which account holds the default flag. The tests pin the exact answer of a create and the rules
 * for choosing and moving the default. They also show that deleted accounts keep their IBAN taken
 * until revived through PUT, pin the error statuses and texts, and show how an IBAN containing a
 * space or slash is read from the path.
 */
#include <gtest/gtest.h>

#include "support/test_server.h"

using namespace quorvel::testing;

namespace {

// Builds a create or update body. bank_type must be one of the values listed in ErrorsAndStatuses,
// and is_default stays false unless a test passes true.
json account(const std::string& name, const std::string& iban, bool is_default = false) {
    return {{"account_name", name}, {"bank_name", "ING"}, {"bank_type", "ING Bank"}, {"iban", iban},
            {"is_default", is_default}};
}

// Returns IBANs in the order the list endpoint answers them, which is what the ordering assertions
// compare against.
std::vector<std::string> listed_ibans(TestServer& s) {
    std::vector<std::string> out;
    const json body = s.get("/api/bank-accounts").json_body();
    for (const auto& a : body["bank_accounts"]) out.push_back(a["iban"]);
    return out;
}

// Maps a null bank_account answer to an empty string, so a comparison against a real IBAN fails
// instead of throwing when no default exists.
std::string default_iban(TestServer& s) {
    auto body = s.get("/api/bank-accounts/default").json_body()["bank_account"];
    return body.is_null() ? "" : body["iban"].get<std::string>();
}

}  // namespace

TEST(BankAccounts, CreateAnswersTheAccountInItsFieldOrder) {
    TestServer server;
    auto res = server.post("/api/bank-accounts", account("Main", "RO49AAAA1B31007593840000"));
    ASSERT_EQ(res.status, 200) << res.body;
    // Compares the raw body text, so key order is part of the contract. So are the values the
    // server fills in for fields the request left out: an empty swift_code, RON currency and an
    // active account.
    EXPECT_EQ(res.body,
              R"({"account_name":"Main","bank_name":"ING","bank_type":"ING Bank","iban":"RO49AAAA1B31007593840000",)"
              R"("swift_code":"","currency":"RON","is_default":false,"is_active":true})");
}

TEST(BankAccounts, DefaultFollowsTheRules) {
    TestServer server;
    server.post("/api/bank-accounts", account("Zeta", "RO01"));
    EXPECT_EQ(default_iban(server), "RO01") << "the oldest active account when none is flagged";
    server.post("/api/bank-accounts", account("Alpha", "RO02", true));
    EXPECT_EQ(default_iban(server), "RO02");
    EXPECT_EQ(listed_ibans(server), (std::vector<std::string>{"RO02", "RO01"})) << "default first";
    server.post("/api/bank-accounts", account("Beta", "RO03"));
    // Beta sorts before Zeta, so after the default RO02 comes Beta's RO03 and then Zeta's RO01.
    EXPECT_EQ(listed_ibans(server), (std::vector<std::string>{"RO02", "RO03", "RO01"})) << "then by name";

    // set-default takes no body. Afterwards only one listed account may carry is_default, so the
    // flag RO02 held before must have been cleared.
    auto set = server.post("/api/bank-accounts/RO03/set-default", nullptr);
    EXPECT_EQ(set.json_body(), (json{{"message", "Default bank account updated successfully"}}));
    EXPECT_EQ(default_iban(server), "RO03");
    int flagged = 0;
    const json all = server.get("/api/bank-accounts").json_body();
    // Counts flags across the whole listing rather than checking one account, so a leftover flag
    // anywhere pushes the count above one.
    for (const auto& a : all["bank_accounts"]) flagged += a["is_default"] == true;
    EXPECT_EQ(flagged, 1);

    // Deleting the default passes the flag to the oldest remaining active account.
    EXPECT_EQ(server.del("/api/bank-accounts/RO03").status, 204);
    // RO01 was created before RO02, so the oldest-first rule picks it even though RO02 was the
    // default earlier.
    EXPECT_EQ(default_iban(server), "RO01");
    server.del("/api/bank-accounts/RO01");
    server.del("/api/bank-accounts/RO02");
    // With every account deleted, the endpoint answers a null bank_account rather than an error.
    EXPECT_EQ(server.get("/api/bank-accounts/default").json_body(), (json{{"bank_account", nullptr}}));
}

TEST(BankAccounts, DeletedAccountsStayTakenAndComeBackThroughUpdate) {
    TestServer server;
    server.post("/api/bank-accounts", account("Main", "RO01"));
    server.del("/api/bank-accounts/RO01");
    // GET treats the deleted account as missing. Yet the create below still finds the IBAN taken,
    // and set-default answers 404.
    EXPECT_EQ(server.get("/api/bank-accounts/RO01").json_body(), (json{{"detail", "Bank account 'RO01' not found"}}));
    auto again = server.post("/api/bank-accounts", account("Main", "RO01"));
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.json_body(), (json{{"detail", "A bank account with IBAN 'RO01' already exists"}}));
    auto set = server.post("/api/bank-accounts/RO01/set-default", nullptr);
    EXPECT_EQ(set.status, 404);

    // The body carries a different IBAN, but the path IBAN wins. is_active true brings the deleted
    // account back, so GET finds it again.
    json revived = account("Renamed", "IGNORED");
    revived["is_active"] = true;
    auto res = server.put("/api/bank-accounts/RO01", revived);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["iban"], "RO01") << "the body's IBAN never changes the account's";
    EXPECT_EQ(res.json_body()["account_name"], "Renamed");
    EXPECT_EQ(server.get("/api/bank-accounts/RO01").status, 200);
}

TEST(BankAccounts, ErrorsAndStatuses) {
    TestServer server;
    // The supported bank types are echoed in both error messages below, so this text must change
    // together with that list.
    const std::string valid = "Valid values: ['ING Bank', 'Revolut', 'Banca Transilvania', 'Libra Bank']";
    json bad_type = account("X", "RO09");
    bad_type["bank_type"] = "BCR";
    auto create = server.post("/api/bank-accounts", bad_type);
    EXPECT_EQ(create.status, 400);
    EXPECT_EQ(create.json_body()["detail"], "Unsupported bank type 'BCR'. " + valid);

    server.post("/api/bank-accounts", account("X", "RO09"));
    // Updating with the same unsupported type answers 500 instead of create's 400, while the
    // detail text stays the same.
    auto update = server.put("/api/bank-accounts/RO09", bad_type);
    EXPECT_EQ(update.status, 500);
    EXPECT_EQ(update.json_body()["detail"], "Unsupported bank type 'BCR'. " + valid);

    // Each case reaches an endpoint for an IBAN that was never created, and every one must answer
    // 404 with the same detail.
    struct Case {
        const char* method;
        const char* path;
        json body;
    };
    const Case missing[] = {
        {"GET", "/api/bank-accounts/RO77", nullptr},
        {"PUT", "/api/bank-accounts/RO77", account("X", "RO77")},
        {"DELETE", "/api/bank-accounts/RO77", nullptr},
        {"POST", "/api/bank-accounts/RO77/set-default", nullptr},
    };
    for (const auto& c : missing) {
        // A null body is sent as an empty string rather than the text null.
        auto res = server.request(c.method, c.path, c.body.is_null() ? "" : c.body.dump(), "application/json");
        EXPECT_EQ(res.status, 404) << c.method << " " << c.path;
        EXPECT_EQ(res.json_body(), (json{{"detail", "Bank account 'RO77' not found"}}));
    }
    // Missing required fields fail validation with 422, unlike the 400 for an unsupported bank
    // type.
    auto incomplete = server.post("/api/bank-accounts", json{{"account_name", "X"}});
    EXPECT_EQ(incomplete.status, 422);
}

TEST(BankAccounts, IbanPathTakesTheRestOfThePathAndDefaultIsNeverAnIban) {
    TestServer server;
    // The IBAN holds a space and a slash. Everything after /bank-accounts/ is taken as the IBAN
    // and percent-decoded, so the slash does not split it.
    server.post("/api/bank-accounts", account("Odd", "RO49 AAAA/1B31"));
    auto res = server.get("/api/bank-accounts/RO49%20AAAA/1B31");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["iban"], "RO49 AAAA/1B31");
    EXPECT_EQ(server.post("/api/bank-accounts/RO49%20AAAA/1B31/set-default", nullptr).status, 200);

    // An account whose IBAN is literally default shows that GET /default still reaches the
    // default-account endpoint, whose answer carries a bank_account key.
    server.post("/api/bank-accounts", account("Named default", "default"));
    auto def = server.get("/api/bank-accounts/default").json_body();
    ASSERT_TRUE(def.contains("bank_account")) << "GET /default answers the default account, not an IBAN";
}
