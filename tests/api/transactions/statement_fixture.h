#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/test_server.h"

#include "support/zip_fixture.h"

namespace quorvel::testing {

// A running server whose temporary files land in a folder of the test's own, with helpers for
// bank accounts, statement files and uploads.
class StatementApi : public ::testing::Test {
protected:
    TempDir tmp;
    TestServer server{TestServer::Options{.env = {{"TMPDIR", tmp.path().string()}}}};

    static constexpr const char* kIng = "RO49INGB0000999900000001";
    static constexpr const char* kIng2 = "RO49INGB0000999900000002";
    static constexpr const char* kRevolut = "LT123250000000000001";
    static constexpr const char* kBt = "RO49BTRL0000000000000001";
    static constexpr const char* kLibra = "RO49BREL0000000000000001";

    void make_account(const std::string& iban, const std::string& bank_type);
    void make_all_accounts();

    // POSTs the file to the upload endpoint; `extra` is appended to the query as it is.
    HttpResult upload(const std::string& iban, const std::string& format, const std::string& filename,
                      const std::string& content, const std::string& extra = "");
    HttpResult upload_raw(const std::string& query, const std::string& filename, const std::string& content);

    std::filesystem::path database_path() const;
    std::string query_one(const std::string& sql) const;
    long long count(const std::string& table_and_where) const;
    void exec_sql(const std::string& sql) const;
    // Files this server left in the system's temporary folder or in its own.
    std::vector<std::string> leftover_temp_files() const;
};

// An ING business CSV; rows are (dd.mm.yyyy, amount with comma, details).
std::string ing_csv(const std::vector<std::vector<std::string>>& rows);
// A Revolut CSV; rows are (completed date text, amount, description).
std::string revolut_csv(const std::vector<std::vector<std::string>>& rows);
// An MT940 statement with one line per (yymmdd, D/C, amount with comma, details).
std::string mt940(const std::vector<std::vector<std::string>>& rows);

// The current local month as YYYY-MM and one of its days as dd.mm.yyyy.
std::string current_month();
std::string current_month_day(int day);

}  // namespace quorvel::testing
