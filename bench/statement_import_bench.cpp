// Importing a 100,000-row ING statement through the HTTP API, beside the same rows inserted
// straight into the program's own transactions table (one prepared statement, one transaction,
// rows built beforehand) and the reference's raw SQLite limit, all measured in this one run.
//
// The statement is the reference's generated CSV (csv/gen_ing_csv.py). Each API run starts a
// fresh server, so every import meets an empty table, as every direct insert does. The server's
// peak resident memory above its idle size is printed with each run.
//   QUORVEL_PERF_REFERENCE  the reference folder (default: the one beside the checkout)
//   QUORVEL_PERF_WORK       where the reference keeps its build (as its run.sh)
//   QUORVEL_BENCH_BINARY    another build of the program to serve the API runs (an older one,
//                           for a before-and-after in one sitting)
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "bench_stats.h"
#include "process_memory.h"
#include "perf_reference.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/database/sqlite.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::bench;
using quorvel::testing::TempDir;
using quorvel::testing::TestServer;
using json = nlohmann::json;

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 3;
constexpr const char* kIban = "RO49INGB0000999901234567";  // the generated file's own account


std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using quorvel::bench::median;

// One upload into a fresh server: seconds, and the peak above idle in MiB.
std::pair<double, double> import_through_api(const std::string& body, const std::string& boundary) {
    TestServer::Options options;
    if (const std::string other = env_or("QUORVEL_BENCH_BINARY", ""); !other.empty()) options.binary = other;
    TestServer server(options);
    auto made = server.post("/api/bank-accounts", json{{"account_name", "Bench"}, {"bank_name", "ING"},
                                                       {"bank_type", "ING Bank"}, {"iban", kIban}});
    if (made.status != 200) {
        std::fprintf(stderr, "account not created: %s\n", made.body.c_str());
        std::exit(1);
    }
    const long idle = idle_kib(server.pid());
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(600, 0);
    client.set_write_timeout(600, 0);
    const auto start = std::chrono::steady_clock::now();
    auto res = client.Post(std::string("/api/statement-imports/upload?bank_account_iban=") + kIban + "&document_format=csv",
                           body, "multipart/form-data; boundary=" + boundary);
    const double seconds = seconds_since(start);
    const long peak_kib = status_kib(server.pid(), "VmHWM");
    if (!res || res->status != 200 || json::parse(res->body)["new_imported"] != kRows) {
        std::fprintf(stderr, "upload failed: %s\n", res ? res->body.substr(0, 300).c_str() : "no answer");
        std::exit(1);
    }
    server.stop();
    return {seconds, (peak_kib - idle) / 1024.0};
}

// The parsed rows into a fresh database of the program's schema, through the program's own
// connection (its pragmas): one prepared statement, one transaction. Seconds.
double insert_directly(const std::vector<BankTransaction>& rows) {
    TempDir dir;
    const fs::path db_path = dir.path() / "direct.db";
    {
        db::ActiveDatabaseManager manager;
        manager.switch_to(db_path);  // creates the schema
        manager.dispose();
    }
    db::Connection conn(db_path);
    conn.exec("INSERT INTO bank_accounts (account_name, bank_name, bank_type, iban, created_at, updated_at) "
              "VALUES ('Bench', 'ING', 'ING Bank', '" + std::string(kIban) + "', 'n', 'n')");
    const std::string now = "2026-01-01T00:00:00";
    const auto start = std::chrono::steady_clock::now();
    conn.exec("BEGIN IMMEDIATE");
    {
        auto insert = conn.prepare(
            "INSERT INTO bank_transactions (id, transaction_hash, bank_account_id, account_number, processing_date, "
            "amount, currency, transaction_type, beneficiary_name, beneficiary_address, beneficiary_account, "
            "beneficiary_bank, counterpart_cui, transaction_details, intermediate_balance, notes, category_id, "
            "source_statement_id, import_date, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& t : rows) {
            insert.bind(1, nullptr);
            insert.bind_static(2, t.transaction_hash);
            insert.bind(3, std::int64_t{1});
            insert.bind_static(4, t.account_number);
            insert.bind_static(5, t.processing_date);
            insert.bind(6, t.amount);
            insert.bind_static(7, t.currency);
            insert.bind_static(8, t.transaction_type);
            insert.bind_static(9, t.beneficiary_name);
            insert.bind_static(10, t.beneficiary_address);
            insert.bind_static(11, t.beneficiary_account);
            insert.bind_static(12, t.beneficiary_bank);
            insert.bind_static(13, t.counterpart_cui);
            insert.bind_static(14, t.transaction_details);
            insert.bind(15, t.intermediate_balance);
            insert.bind_static(16, std::string_view(""));
            insert.bind(17, nullptr);
            insert.bind(18, std::int64_t{1});
            insert.bind_static(19, now);
            insert.bind_static(20, now);
            insert.bind_static(21, now);
            insert.run();
            insert.reset();
        }
    }
    conn.exec("COMMIT");
    return seconds_since(start);
}

}  // namespace

int main() {
    const TempDir work;
    const auto reference = perf_reference();
    const fs::path csv = work.path() / "ing-100000.csv";
    if (!reference || !run_command("/usr/bin/python3 " + shell_quoted((*reference / "csv" / "gen_ing_csv.py").string()) +
                                   " " + std::to_string(kRows) + " " + shell_quoted(csv.string()))) {
        std::printf("# the import benchmark reads the reference's generated CSV: skipped\n");
        return 0;
    }
    const std::string boundary = "----quorvel-import-bench";
    const std::string body = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"extras.csv\"\r\n"
                             "Content-Type: text/csv\r\n\r\n" +
                             read_all(csv) + "\r\n--" + boundary + "--\r\n";
    std::printf("# load average: %s\n", load_average().c_str());
    if (const std::string other = env_or("QUORVEL_BENCH_BINARY", ""); !other.empty())
        std::printf("# API runs served by %s\n", other.c_str());

    std::vector<double> api, direct, peaks;
    const auto rows = INGCSVParser().parse(csv);
    if (rows.size() != static_cast<std::size_t>(kRows)) {
        std::fprintf(stderr, "the generated file reads as %zu rows\n", rows.size());
        return 1;
    }
    // Alternated, so that a busy moment of the machine falls on both.
    for (int run = 0; run < kRuns; ++run) {
        const auto [seconds, peak] = import_through_api(body, boundary);
        api.push_back(seconds);
        peaks.push_back(peak);
        direct.push_back(insert_directly(rows));
        std::printf("# run %d: api %.0f ms (peak %.1f MiB above idle), direct insert %.0f ms\n", run + 1,
                    seconds * 1000, peak, direct.back() * 1000);
    }
    const double api_rate = kRows / median(api), direct_rate = kRows / median(direct);
    std::printf("import.api.%d: %.0f rows/s\n", kRows, api_rate);
    std::printf("import.api.%d.time: %.0f ms\n", kRows, median(api) * 1000);
    std::printf("import.api.%d.peak_above_idle: %.1f MiB\n", kRows, *std::max_element(peaks.begin(), peaks.end()));
    std::printf("import.direct_insert.%d: %.0f rows/s\n", kRows, direct_rate);
    std::printf("ratio.import.api_vs_direct_insert: %.2f\n", api_rate / direct_rate);

    const auto raw = run_command("ROWS=" + std::to_string(kRows) + " RUNS=" + std::to_string(kRuns) + " bash " +
                                 shell_quoted((*reference / "sqlite" / "run.sh").string()) + " 2>/dev/null");
    const auto limit = raw ? figure(*raw, "sqlite.limit.insert." + std::to_string(kRows)) : std::nullopt;
    if (limit && *limit > 0) {
        std::printf("sqlite.limit.insert.%d: %.0f rows/s\n", kRows, *limit);
        std::printf("ratio.import.api_vs_sqlite_limit: %.2f\n", api_rate / *limit);
        std::printf("ratio.import.direct_insert_vs_sqlite_limit: %.2f\n", direct_rate / *limit);
    } else {
        std::printf("# the raw SQLite reference did not run (needs gcc and libsqlite3-dev): ratio skipped\n");
    }
    std::printf("# load average: %s\n", load_average().c_str());
    return 0;
}
