#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_server.h"

namespace quorvel::testing {

using ordered = nlohmann::ordered_json;

// A running server with helpers to make clients, contracts and projects.
class ClientsApi : public ::testing::Test {
protected:
    TestServer server;

    // POSTs a client with the given fields on top of a name and an address; returns its id.
    long long make_client(const std::string& name, json extra = json::object());
    // POSTs a contract; `fields` replaces the defaults it names. Returns the answer's body.
    json make_contract(long long client_id, json fields = json::object());
    long long make_project(long long client_id, const std::string& name, json extra = json::object());

    // POSTs one file in the multipart field `field`; no filename attribute when `filename` is absent.
    HttpResult upload(const std::string& path, const std::optional<std::string>& filename, const std::string& content,
                      const std::string& field = "file");

    // The active business's database file.
    std::filesystem::path database_path() const;
    // Runs one SQL statement on the database file and returns the first column of the first row.
    std::string query_one(const std::string& sql) const;
    void exec_sql(const std::string& sql) const;

    static std::string cid(long long id) { return std::to_string(id); }
};

// The local date `days` from today, as YYYY-MM-DD.
std::string local_date(int days);

}  // namespace quorvel::testing
