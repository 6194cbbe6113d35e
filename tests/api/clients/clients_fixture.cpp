/*
 * Test helpers that drive a running TestServer over HTTP to create clients, contracts and
 * projects, and that also read or write the business's SQLite file directly. Each make_* helper
 * merges the caller's fields over fixed defaults, POSTs them, records a non-fatal failure on a
 * non-200 answer, and returns the new id or the answer's body. database_path searches the server's
 * base directory again on every call, so query_one and exec_sql each open a fresh connection for
 * one statement. local_date gives a calendar date offset from today.
 */
#include "api/clients/clients_fixture.h"

#include <chrono>
#include <ctime>

#include "persistence/database/sqlite.h"

namespace quorvel::testing {

long long ClientsApi::make_client(const std::string& name, json extra) {
    json body = {{"name", name}, {"address", "Str. Lunga 1, Cluj"}};
    // update overwrites keys present in both objects, so extra can replace the default name or
    // address.
    body.update(extra);
    auto res = server.post("/api/clients", body);
    // EXPECT keeps the test running after a bad status; the at("id") that follows then throws if
    // the body has no id.
    EXPECT_EQ(res.status, 200) << res.body;
    return res.json_body().at("id").get<long long>();
}

json ClientsApi::make_contract(long long client_id, json fields) {
    json body = {{"name", "Support"},
                 {"start_date", "2024-01-01T00:00:00"},
                 {"hourly_rate", 50},
                 {"currency", "EUR"},
                 {"payment_due_days", 15}};
    body.update(fields);
    auto res = server.post("/api/clients/" + cid(client_id) + "/contracts", body);
    EXPECT_EQ(res.status, 200) << res.body;
    return res.json_body();
}

long long ClientsApi::make_project(long long client_id, const std::string& name, json extra) {
    json body = {{"name", name}};
    body.update(extra);
    auto res = server.post("/api/clients/" + cid(client_id) + "/projects", body);
    EXPECT_EQ(res.status, 200) << res.body;
    return res.json_body().at("id").get<long long>();
}

HttpResult ClientsApi::upload(const std::string& path, const std::optional<std::string>& filename,
                              const std::string& content, const std::string& field) {
    return server.upload(path, filename, content, field);
}

std::filesystem::path ClientsApi::database_path() const {
    // The first quorvel.db found by the recursive walk wins.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server.base_dir()))
        if (entry.path().filename() == "quorvel.db") return entry.path();
    ADD_FAILURE() << "no business database under " << server.base_dir();
    // An empty path is returned after the failure is recorded, so the caller's connection attempt
    // fails rather than touching another file.
    return {};
}

std::string ClientsApi::query_one(const std::string& sql) const {
    db::Connection conn(database_path());
    auto stmt = conn.prepare(sql);
    // The two sentinels keep "no row" and a NULL column apart from any real text value.
    if (!stmt.step()) return "<no row>";
    return stmt.is_null(0) ? "<null>" : stmt.get_text(0);
}

void ClientsApi::exec_sql(const std::string& sql) const {
    db::Connection conn(database_path());
    conn.exec(sql);
}

std::string local_date(int days) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Noon keeps a daylight-saving shift from moving the result onto another day, and tm_isdst of
    // -1 lets mktime decide DST itself; for example, 31 January plus 1 day normalizes to 1
    // February.
    tm.tm_mday += days;  // mktime carries over months and years
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace quorvel::testing
