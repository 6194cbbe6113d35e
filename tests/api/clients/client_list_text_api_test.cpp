// The client lists are written as text while the clients are read; each entry must be, byte
// for byte, what the single client's answer is.
#include "api/clients/clients_fixture.h"

namespace quorvel::testing {
namespace {

// {"clients":[...]} made of the single answers of the clients the list names, in its order.
std::string list_of_single_answers(TestServer& server, const HttpResult& list) {
    std::string text = "{\"clients\":[";
    bool first = true;
    const json parsed = json::parse(list.body);
    for (const auto& client : parsed.at("clients")) {
        auto one = server.get("/api/clients/" + std::to_string(client.at("id").get<long long>()));
        EXPECT_EQ(one.status, 200) << one.body;
        text += (first ? "" : ",") + one.body;
        first = false;
    }
    return text + "]}";
}

TEST_F(ClientsApi, ListAndSearchTextIsTheSingleAnswersJoined) {
    const struct {
        std::string name;
        json extra;
    } clients[] = {
        {"Plain SRL", {{"hourly_rate", 45.5}, {"custom_fields", {{"CUI", "RO123"}, {"reg_number", "J12/1/2020"}}}}},
        {"Quotes \"and\" \\ slash /", {{"notes", "line\nnext\ttab\r\u0001\u001f\u007f"}, {"hourly_rate", 0.1}}},
        {"Ș ă î € 😀", {{"description", "\u2028\u2029"}, {"hourly_rate", 1e21}, {"payment_due_days", 0}}},
        {"rates", {{"hourly_rate", 123456789012345.6}, {"email", "a@b.ro"}, {"payment_due_days", 2147483647}}},
        {"tiny", {{"hourly_rate", 1e-7}, {"custom_fields", {{"z", "last"}, {"a", "first"}, {"é", "ü"}}}}},
    };
    for (const auto& c : clients) make_client(c.name, c.extra);
    make_contract(1, {{"end_date", local_date(30)}});
    make_contract(3, {{"status", "INACTIVE"}});
    make_contract(3, {{"start_date", "2024-01-01T10:00:00+02:00"}});

    // Rows the API cannot make: malformed UTF-8 and a repeated custom field key.
    exec_sql("INSERT INTO clients (name, address, created_at, updated_at) VALUES "
             "(CAST(X'426164FFC3207574663820EDA080' AS TEXT), CAST(X'6F6B20E282' AS TEXT), 'n', 'n')");
    exec_sql("INSERT INTO client_custom_fields (client_id, field_key, field_value, created_at, updated_at) VALUES "
             "(6, 'dup', 'one', 'n', 'n'), (6, 'other', 'x', 'n', 'n'), (6, 'dup', 'two', 'n', 'n'), "
             "(6, CAST(X'6BFE' AS TEXT), CAST(X'7680' AS TEXT), 'n', 'n')");

    for (const char* path : {"/api/clients", "/api/clients?active=true", "/api/clients?active=false",
                             "/api/clients/search?q=", "/api/clients/search?q=a"}) {
        auto list = server.get(path);
        ASSERT_EQ(list.status, 200) << path << ": " << list.body;
        EXPECT_EQ(list.header("Content-Type"), "application/json") << path;
        EXPECT_EQ(list.body, list_of_single_answers(server, list)) << path;
    }
    EXPECT_EQ(server.get("/api/clients").json_body().at("clients").size(), 6u);
    EXPECT_EQ(server.get("/api/clients/search?q=nothing").body, R"({"clients":[]})");
}

// Contracts are read in storage order now; a date that cannot be read must still fail a list
// naming the contract that the newest-first read meets first.
TEST_F(ClientsApi, AnUnreadableContractDateFailsNamingTheNewestSuchContract) {
    make_client("A SRL");
    make_client("B SRL");
    make_contract(1);
    make_contract(2);
    make_contract(1);
    exec_sql("UPDATE client_contracts SET start_date = 'soon', created_at = '2020-01-01' WHERE id = 1");
    exec_sql("UPDATE client_contracts SET end_date = 'later', created_at = '2030-01-01' WHERE id = 2");
    const std::string newest = R"({"detail":"Contract 2 has an unreadable date: later"})";
    for (const char* path : {"/api/clients", "/api/clients?active=false", "/api/clients/search?q=SRL"}) {
        auto res = server.get(path);
        EXPECT_EQ(res.status, 500) << path;
        EXPECT_EQ(res.body, newest) << path;
    }
    EXPECT_EQ(server.get("/api/clients/1").body, R"({"detail":"Contract 1 has an unreadable date: soon"})");
    EXPECT_EQ(server.get("/api/clients/search?q=A").body, R"({"detail":"Contract 1 has an unreadable date: soon"})");
}

}  // namespace
}  // namespace quorvel::testing
