// A page of the unified invoice list over 100,000 issued invoices, 50,000 e-Factura messages and
// 10,000 external invoices, read through the repository (page, count and tags) beside the same
// page and count queries run on the same file with SQLite's C interface.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench_stats.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/invoices/unified_invoice_repository.h"
#include "support/temp_dir.h"

namespace {

using quorvel::bench::median;
using quorvel::bench::ms_since;

// Every issued invoice gets a "created" tag and every third one a "paid" tag as well, so
// invoice_tags ends with 100,000 + 33,333 rows.
constexpr int kInvoices = 100000;
constexpr int kMessages = 50000;  // half of the sent ones carry the number of an issued invoice
constexpr int kExternal = 10000;

// Builds a timestamp text from i. d = i % spread picks the day, with 336 days to a year and 28 to
// a month, so every date it writes is valid, and i % 24 picks the hour. Example: i = 5000 and
// spread = 4000 give d = 1000, year 2015 + 2, month 35 % 12 + 1 = 12, day 20 + 1 and hour 8, so
// "2017-12-21 08:00:00.000000".
std::string day_of(int i, int spread) {
    char text[32];
    const int d = i % spread;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:00:00.000000", 2015 + d / 336, d / 28 % 12 + 1,
                  d % 28 + 1, i % 24);
    return text;
}

// Builds the benchmark database once in a temporary directory. The manager is switched to the file
// first, then a direct Connection fills it in one transaction and analyzes it.
class StoredInvoices {
public:
    StoredInvoices() {
        manager_.switch_to(path());
        quorvel::db::Connection conn(path());
        conn.exec("BEGIN");
        // There are 200 clients; every fourth one (c = 4, 8, ...) has country "DE" and the rest
        // "Romania".
        for (int c = 1; c <= 200; ++c)
            conn.prepare("INSERT INTO clients (id, name, address, country, created_at, updated_at) "
                         "VALUES (?, ?, 'Str. Exemplu 1', ?, 'n', 'n')")
                .bind_all(c, "Client " + std::to_string(c) + " SRL", c % 4 ? "Romania" : "DE")
                .run();
        // This is the one series (id 1) that every inserted invoice points to.
        conn.exec("INSERT INTO invoice_series (id, name, prefix, separator, created_at, updated_at) "
                  "VALUES (1, 'F', 'F', '-', 'n', 'n')");
        auto invoice = conn.prepare(
            "INSERT INTO invoices (invoice_number, client_id, invoice_series_id, issue_date, client_currency, "
            "invoice_currency, subtotal, total_vat, total_amount, bank_account_iban, source, direction, created_at, "
            "updated_at) VALUES (?, ?, 1, ?, 'RON', 'RON', 100, 19, 119, 'RO49AAAA1B31007593840000', "
            "'LOCAL_CREATED', 'OUTGOING', 'n', 'n')");
        auto tag = conn.prepare("INSERT INTO invoice_tags VALUES (?, ?, 'n')");
        for (int i = 1; i <= kInvoices; ++i) {
            // Client ids cycle through 1..200, so i = 199 gives 200 and i = 200 gives 1.
            invoice.bind_all("F-" + std::to_string(i), i % 200 + 1, day_of(i, 4000)).run();
            // reset lets the same prepared statement be bound and run again for the next row;
            // every run in these loops is followed by one.
            invoice.reset();
            tag.bind_all(i, "created").run();
            tag.reset();
            if (i % 3 == 0) {
                tag.bind_all(i, "paid").run();
                tag.reset();
            }
        }
        auto message = conn.prepare(
            "INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code, "
            "beneficiary_fiscal_code, message_type, status, fetched_at, total_amount, currency, invoice_number, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'downloaded', 'n', 119, 'RON', ?, 'n', 'n')");
        auto message_tag = conn.prepare("INSERT INTO efactura_message_tags VALUES (?, ?, 'n')");
        for (int i = 1; i <= kMessages; ++i) {
            const bool sent = i % 2 == 0;
            // Message ids start at 3,000,000,001, above the 32-bit int range, hence the long long.
            const std::string id = std::to_string(3000000000LL + i);
            const std::string number = sent ? "F-" + std::to_string(i) : "FURN-" + std::to_string(i);
            // Sent messages have the fixed seller code and a beneficiary taken from i % 500;
            // received ones swap the two. i * 7 spreads their dates differently from the
            // invoices'.
            message.bind_all("req-" + id, id, day_of(i * 7, 4000), sent ? "12345678" : std::to_string(i % 500),
                             sent ? std::to_string(i % 500) : "12345678", sent ? "FACTURA TRIMISA" : "FACTURA PRIMITA",
                             number)
                .run();
            message.reset();
            // i % 4 == 1 holds only for odd i, that is for received messages. So one message in
            // four, which is half of the received ones, is tagged paid.
            if (i % 4 == 1) {
                message_tag.bind_all(id, "paid").run();
                message_tag.reset();
            }
        }
        auto external = conn.prepare(
            "INSERT INTO external_invoices (counterpart_name, invoice_number, invoice_date, currency, amount, "
            "created_at, updated_at) VALUES ('Hetzner Online GmbH', ?, ?, 'EUR', 45.5, 'n', 'n')");
        // External invoices get no tags.
        for (int i = 1; i <= kExternal; ++i) {
            external.bind_all("EXT-" + std::to_string(i), day_of(i * 13, 4000)).run();
            external.reset();
        }
        // All rows inserted above commit together.
        conn.exec("COMMIT");
        // ANALYZE gives the query planner row statistics, and the TRUNCATE checkpoint moves the
        // write-ahead log into the main file before any timing starts.
        conn.exec("ANALYZE; PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ~StoredInvoices() { manager_.dispose(); }
    quorvel::db::ActiveDatabaseManager& manager() { return manager_; }
    std::filesystem::path path() const { return dir_.path() / "quorvel.db"; }

private:
    // Declared before manager_, so the directory is destroyed after the manager.
    quorvel::testing::TempDir dir_;
    quorvel::db::ActiveDatabaseManager manager_;
};

// Every column of every row read, as the repository does.
size_t raw_rows(sqlite3* db, const char* sql, int limit) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    // The page query takes its LIMIT as ?1; the count query has no parameter and is called with 0.
    if (limit > 0) sqlite3_bind_int(q, 1, limit);
    size_t count = 0, bytes = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        ++count;
        // Asking for each column's byte size makes SQLite produce every value of the row.
        for (int c = 0; c < sqlite3_column_count(q); ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(q, c));
    }
    sqlite3_finalize(q);
    // Keeps the sum from being optimized away.
    benchmark::DoNotOptimize(bytes);
    return count;
}

// Ends with the view alias and a space, so a WHERE clause can be appended directly.
constexpr const char* kPage =
    "SELECT record_type, record_id, invoice_id, efactura_message_id_fk, external_invoice_id, invoice_number, "
    "counterpart_name, counterpart_country, creation_date, total_amount, currency, invoice_status, "
    "efactura_status, source, direction, invoice_type FROM unified_invoices_view v ";

// Time: the repository's page and count. Counters: medians of both sides and their ratio.
void run(benchmark::State& state, const quorvel::UnifiedInvoiceFilter& filter, const std::string& where) {
    // Static, so the database is built on the first call only and shared by both benchmarks; its
    // build time falls outside any iteration.
    static StoredInvoices stored;
    auto session = stored.manager().get_session(quorvel::db::Session::Mode::Read);
    quorvel::UnifiedInvoiceRepository repo(*session);
    sqlite3* raw = nullptr;
    // A separate plain SQLite connection to the same file, used for the raw side of the
    // comparison.
    sqlite3_open_v2(stored.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // raw_rows binds 100 to ?1.
    const std::string page_sql = kPage + where + " ORDER BY v.creation_date DESC LIMIT ?1";
    const std::string count_sql = "SELECT count(*) FROM unified_invoices_view v " + where;

    std::vector<double> repo_ms, raw_ms, page_ms;
    for (auto _ : state) {
        // took covers list_all and count together, while page_ms stops after list_all.
        auto start = std::chrono::steady_clock::now();
        auto page = repo.list_all(filter, 100, 0);
        page_ms.push_back(ms_since(start));
        const int64_t total = repo.count(filter);
        const double took = ms_since(start);
        benchmark::DoNotOptimize(page);

        start = std::chrono::steady_clock::now();
        const size_t rows = raw_rows(raw, page_sql.c_str(), 100);
        raw_rows(raw, count_sql.c_str(), 0);
        raw_ms.push_back(ms_since(start));
        repo_ms.push_back(took);
        // With manual time, only the repository side is reported as the benchmark's time.
        state.SetIterationTime(took / 1000.0);
        // Both pages must hold exactly 100 rows and the repository count must be at least 100;
        // otherwise the run stops with an error.
        if (page.size() != 100 || rows != 100 || total < 100) {
            state.SkipWithError("the page does not hold 100 rows");
            break;
        }
    }
    sqlite3_close(raw);
    state.counters["repository_ms"] = median(repo_ms);
    state.counters["page_ms"] = median(page_ms);  // the rows and their tags, without the count
    state.counters["raw_ms"] = median(raw_ms);
    // Example: a repository median of 12 ms and a raw median of 8 ms give 1.5.
    state.counters["ratio_to_raw"] = median(repo_ms) / median(raw_ms);
}

// Uses an empty filter; WHERE 1 = 1 keeps the raw SQL the same shape as in the filtered case.
void BM_UnifiedPageOf100(benchmark::State& state) { run(state, {}, "WHERE 1 = 1"); }

// Incoming rows that are not paid: a direction test and a correlated tag test on every row.
void BM_UnifiedPageOf100IncomingNotPaid(benchmark::State& state) {
    quorvel::UnifiedInvoiceFilter filter;
    filter.direction = quorvel::InvoiceDirection::INCOMING;
    filter.excluding_tags = {"paid"};
    run(state, filter,
        "WHERE v.direction = 'INCOMING' AND NOT ("
        "EXISTS (SELECT 1 FROM invoice_tags t WHERE t.invoice_id = v.invoice_id AND t.tag_name = 'paid') "
        "OR EXISTS (SELECT 1 FROM efactura_message_tags t WHERE t.message_id = v.efactura_message_id_fk "
        "AND t.tag_name = 'paid') "
        "OR EXISTS (SELECT 1 FROM external_invoice_tags t WHERE t.external_invoice_id = v.external_invoice_id "
        "AND t.tag_name = 'paid'))");
}

// UseManualTime makes SetIterationTime the measured time, and each benchmark runs for at least 2
// seconds.
BENCHMARK(BM_UnifiedPageOf100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_UnifiedPageOf100IncomingNotPaid)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
