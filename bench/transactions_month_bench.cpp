// One account's month of 1,000 transactions read from the store, beside the raw indexed query
// that reads the same rows from the same file with SQLite's C interface. Both run in turn in
// every iteration, so that their ratio is taken on the same machine state. Two stores: five
// accounts sharing 100,000 rows, and one account holding 500,000.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench_stats.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/transactions/transaction_repository.h"
#include "support/temp_dir.h"

namespace {

using quorvel::bench::median;
using quorvel::bench::ms_since;

// Also the page size of both queries; every month query must return exactly this many rows.
constexpr int kPerMonth = 1000;  // rows per account and month

// How many accounts share the rows, and how many rows there are in all.
struct StoreShape {
    int accounts;
    int rows;
};
// 100,000 / 5 = 20,000 rows per account, or 20 months of 1,000. Both stores reach February 2025,
// which is month 13 from January 2024.
constexpr StoreShape kShared{5, 100000};     // 20 months of 5 accounts
constexpr StoreShape kOneLarge{1, 500000};  // 500 months of one account

// Picked by bits of the running seed, taken modulo each array's length, so the rows carry varied
// text.
const char* const kTypes[] = {"Transfer Home'Bank", "Incasare", "Cumparare POS", "Plata debit direct"};
const char* const kNames[] = {"Alfa Consulting SRL", "Carpați Trading SA", "Dunărea Logistic SRL",
                              "Orizont Soft SRL",    "Enel Energie SA",    "Orange România SA"};
const char* const kAddresses[] = {"Str. Memorandumului nr. 28, Cluj-Napoca", "Bd. Unirii nr. 15, București", ""};
const char* const kBanks[] = {"ING BANK N.V.", "BANCA TRANSILVANIA", "BCR", "BRD"};

// For account 3, "RO03INGB0000999900000001".
std::string iban(int account) { return "RO0" + std::to_string(account) + "INGB0000999900000001"; }

// Row i: account i % accounts + 1, month (i / accounts) / 1,000 from January 2024.
class StoredMonths {
public:
    // Rows are built in memory from a fixed seed, so every run builds the same store, and are then
    // saved in one batch. In the shared store, row 67,003 is account 67,003 % 5 + 1 = 4 with k =
    // 13,400, month 13 and day 1 + 400 % 28 = 9, so 2025-02-09.
    explicit StoredMonths(StoreShape shape) {
        const int accounts = shape.accounts;
        manager_.switch_to(path());
        {
            quorvel::db::Connection conn(path());
            for (int a = 1; a <= accounts; ++a)
                conn.exec("INSERT INTO bank_accounts (account_name, bank_name, bank_type, iban, created_at, "
                          "updated_at) VALUES ('A', 'ING', 'ING Bank', '" + iban(a) + "', 'n', 'n')");
        }
        std::vector<quorvel::BankTransaction> batch;
        unsigned seed = 12345;
        double balance = 250000.0;
        for (int i = 0; i < shape.rows; ++i) {
            const int k = i / accounts, m = k / kPerMonth;
            // A linear congruential step; each field below takes different bits of the result.
            seed = seed * 1103515245u + 12345u;
            char date[16], account[32], details[128];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2024 + m / 12, m % 12 + 1, 1 + (k % kPerMonth) % 28);
            std::snprintf(account, sizeof account, "RO%02uBTRL%016u", 10 + seed % 90, seed);
            std::snprintf(details, sizeof details, "Referinta: ING%s%07d\nDetalii: plata factura QV-2025-%04u", date,
                          i, seed % 10000);
            quorvel::StatementFields f;
            f.account_number = iban(i % accounts + 1);
            f.processing_date = date;
            // The unsigned remainder less 1,000,000 becomes an int from -1,000,000 to 999,999, so
            // amounts run from -10,000.00 to 9,999.99.
            f.amount = static_cast<int>((seed >> 8) % 2000000 - 1000000) / 100.0;
            balance += f.amount;
            // One running balance across all accounts, not one per account.
            f.intermediate_balance = balance;
            f.currency = "RON";
            f.transaction_type = kTypes[seed % 4];
            f.beneficiary_name = kNames[(seed >> 4) % 6];
            f.beneficiary_address = kAddresses[(seed >> 7) % 3];
            f.beneficiary_account = account;
            f.beneficiary_bank = kBanks[(seed >> 9) % 4];
            f.transaction_details = details;
            quorvel::BankTransaction t(f);
            t.bank_account_iban = f.account_number;
            if (i % 10 == 0) t.tags.insert("paid");
            batch.push_back(std::move(t));
        }
        {
            // Scoped so the session ends before the checkpoint below opens its own connection.
            auto session = manager_.get_session();
            quorvel::TransactionRepository(*session).save_batch(std::move(batch));
        }
        // As the file is once the program has run a while: the import moved from the log into it.
        quorvel::db::Connection(path()).exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ~StoredMonths() { manager_.dispose(); }
    quorvel::db::ActiveDatabaseManager& manager() { return manager_; }
    // One file shared by the manager and both raw connections.
    std::filesystem::path path() const { return dir_.path() / "quorvel.db"; }

private:
    quorvel::testing::TempDir dir_;
    quorvel::db::ActiveDatabaseManager manager_;
};

// The reference's month query: the statement the store itself runs (every column, newest
// first, one page), prepared, bound, every column of every row read, finalized.
size_t raw_month_query(sqlite3* db, int64_t account_id) {
    // Prepared and finalized on every call, so each timing covers preparation as well as stepping.
    static const char* kQuery =
        "SELECT id, transaction_hash, bank_account_id, account_number, processing_date, amount, currency,"
        " transaction_type, beneficiary_name, beneficiary_address, beneficiary_account, beneficiary_bank,"
        " counterpart_cui, transaction_details, intermediate_balance, notes, category_id, source_statement_id,"
        " import_date, created_at, updated_at FROM bank_transactions"
        " WHERE bank_account_id = ?1 AND processing_date >= ?2 AND processing_date <= ?3"
        " ORDER BY processing_date DESC, id DESC LIMIT 1000 OFFSET 0";
    constexpr int kColumns = 21;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, kQuery, -1, &q, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_int64(q, 1, account_id);
    // Static binding suffices because the string literals outlive the statement.
    sqlite3_bind_text(q, 2, "2025-02-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 3, "2025-02-28", -1, SQLITE_STATIC);
    size_t count = 0, bytes = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        ++count;
        // Each column's value is touched and folded into bytes, which DoNotOptimize keeps, so no
        // read can be dropped; NULL columns take the integer branch.
        for (int c = 0; c < kColumns; ++c) {
            const int t = sqlite3_column_type(q, c);
            if (t == SQLITE_TEXT) bytes += std::strlen(reinterpret_cast<const char*>(sqlite3_column_text(q, c)));
            else if (t == SQLITE_FLOAT) bytes += sqlite3_column_double(q, c) != 0;
            else bytes += static_cast<size_t>(sqlite3_column_int64(q, c)) & 1;
        }
    }
    sqlite3_finalize(q);
    benchmark::DoNotOptimize(bytes);
    return count;
}

// Time: the store's call. Counters: medians of both and the store's ratio to the raw query.
void month_vs_raw_query(benchmark::State& state, StoredMonths& stored, int account) {
    // A read session for the store; the two raw connections below read the same file.
    auto session = stored.manager().get_session(quorvel::db::Session::Mode::Read);
    quorvel::TransactionRepository repo(*session);
    const quorvel::TransactionListFilter february{"2025-02-01", "2025-02-28", kPerMonth, 0};

    // As the reference opens it (SQLite's default page cache), and with the program's own cache
    // size, so that the stricter comparison is printed too.
    sqlite3* raw = nullptr;
    // The first connection keeps SQLite's default cache; the second sets cache_size to -32768,
    // which SQLite reads as 32,768 KiB, that is 32 MiB.
    sqlite3_open_v2(stored.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3* raw_big_cache = nullptr;
    sqlite3_open_v2(stored.path().c_str(), &raw_big_cache, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(raw_big_cache, "PRAGMA journal_mode=WAL; PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // Looked up by IBAN; if none is found it stays 0, the raw queries return no rows, and the row
    // check below reports it.
    int64_t account_id = 0;
    {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(raw, "SELECT id FROM bank_accounts WHERE iban = ?", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, iban(account).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) account_id = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
    }

    std::vector<double> store_ms, raw_ms, raw_big_cache_ms;
    for (auto _ : state) {
        // The three reads run back to back in each iteration: the store first, then each raw
        // connection.
        auto start = std::chrono::steady_clock::now();
        auto page = repo.list_by_bank_account_iban(iban(account), february);
        const double store = ms_since(start);
        benchmark::DoNotOptimize(page);

        start = std::chrono::steady_clock::now();
        const size_t raw_rows = raw_month_query(raw, account_id);
        raw_ms.push_back(ms_since(start));

        start = std::chrono::steady_clock::now();
        const size_t raw_big_cache_rows = raw_month_query(raw_big_cache, account_id);
        raw_big_cache_ms.push_back(ms_since(start));

        store_ms.push_back(store);
        // With UseManualTime, only the store's time, converted from ms to seconds, counts as the
        // iteration's time; the raw timings reach the output only through the counters.
        state.SetIterationTime(store / 1000.0);
        // Checked after the timings are pushed, so a failed iteration's times are already recorded
        // when the loop ends.
        if (page.size() != kPerMonth || raw_rows != kPerMonth || raw_big_cache_rows != kPerMonth) {
            state.SkipWithError("the month does not hold 1,000 rows");
            break;
        }
    }
    // The raw connections are closed after the loop; the store's session goes out of scope when
    // the function returns.
    sqlite3_close(raw);
    sqlite3_close(raw_big_cache);
    state.counters["store_ms"] = median(store_ms);
    state.counters["raw_ms"] = median(raw_ms);
    // Above 1 means the store took longer than the raw query: 1.2 ms against 0.8 ms gives 1.5.
    state.counters["ratio_to_raw"] = median(store_ms) / median(raw_ms);
    state.counters["raw_32MiB_cache_ms"] = median(raw_big_cache_ms);
    state.counters["ratio_to_raw_32MiB_cache"] = median(store_ms) / median(raw_big_cache_ms);
}

void BM_MonthOf1000TransactionsVsRawQuery(benchmark::State& state) {
    // Built on the first call, before the timed loop starts, and kept for later runs of this
    // benchmark.
    static StoredMonths stored(kShared);
    month_vs_raw_query(state, stored, 3);
}
// MinTime 2.0 keeps iterating until about 2 seconds of the manually set time have gathered behind
// the medians.
BENCHMARK(BM_MonthOf1000TransactionsVsRawQuery)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_MonthOfAnAccountHolding500000VsRawQuery(benchmark::State& state) {
    // Account 1 is this store's only account and holds all 500,000 rows, so the month is found
    // among 500 months rather than 20.
    static StoredMonths stored(kOneLarge);
    month_vs_raw_query(state, stored, 1);
}
BENCHMARK(BM_MonthOfAnAccountHolding500000VsRawQuery)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
