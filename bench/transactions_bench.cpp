// Importing a 100,000-row statement through the API, and listing one account's month among
// 500,000 stored transactions.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>

#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/transactions/transaction_repository.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using quorvel::testing::TestServer;
using json = nlohmann::json;

namespace {

// Rows per uploaded statement; each upload must report exactly this many as newly imported.
constexpr int kStatementRows = 100000;

// An ING CSV export of the given row count, header first, every row on the account that
// BM_UploadStatement100kRows creates, so the upload's IBAN matches. Values cycle with i: the day
// is 28 - i % 28 of March 2025 (row 0 on the 28th, row 27 on the 1st), the amount is -(i %
// 5000),(i % 100) with a decimal comma, and the balance is 100000 - i.
std::string ing_statement(int rows) {
    std::string out =
        "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
        "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
        "detalii tranzactie;sold intermediar;CUI Contrapartida\n";
    // About 160 bytes per row, so the 100,000 rows grow the string without repeated reallocation.
    out.reserve(static_cast<size_t>(rows) * 160);
    char line[256];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line,
                      "RO49INGB0000999900000001;%02d.03.2025;-%d,%02d;RON;Plata debit;Furnizor %d SRL;Str. Lunga %d;"
                      "RO02BTRL0000000000000002;Banca Transilvania;Factura %d;%d,00;RO%d\n",
                      28 - i % 28, i % 5000, i % 100, i % 300, i % 90, i, 100000 - i, 1000 + i % 300);
        out += line;
    }
    return out;
}

// Parse and store through the upload endpoint: one file, one batch.
void BM_UploadStatement100kRows(benchmark::State& state) {
    // One server serves all iterations; the account must exist before the upload names its IBAN.
    TestServer server;
    auto made = server.post("/api/bank-accounts", json{{"account_name", "Bench"}, {"bank_name", "ING"},
                                                       {"bank_type", "ING Bank"}, {"iban", "RO49INGB0000999900000001"}});
    if (made.status != 200) {
        state.SkipWithError("account not created");
        return;
    }
    const std::string boundary = "----quorvel-bench-boundary";
    const std::string body = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"extras.csv\"\r\n"
                             "Content-Type: text/csv\r\n\r\n" +
                             ing_statement(kStatementRows) + "\r\n--" + boundary + "--\r\n";
    httplib::Client client("127.0.0.1", server.port());
    // A 100,000-row upload can run long, so both timeouts are set to 600 seconds to let it finish.
    client.set_read_timeout(600, 0);
    client.set_write_timeout(600, 0);
    for (auto _ : state) {
        auto res = client.Post("/api/statement-imports/upload?bank_account_iban=RO49INGB0000999900000001"
                               "&document_format=csv",
                               body, "multipart/form-data; boundary=" + boundary);
        // A missing answer, a non-200 status or a count other than kStatementRows ends the loop
        // and marks the benchmark as skipped with the start of the body.
        if (!res || res->status != 200 || json::parse(res->body)["new_imported"] != kStatementRows) {
            state.SkipWithError(res ? ("upload failed: " + res->body.substr(0, 200)).c_str() : "no answer");
            break;
        }
    }
    // kIsRate divides the total rows uploaded by the elapsed time: 3 iterations of 100,000 rows in
    // 6 s gives 50,000 rows per second.
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStatementRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UploadStatement100kRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 500,000 transactions over 5 accounts and 25 months; one account's month is about 4,000 rows.
class StoredTransactions {
public:
    // Builds the store once: the schema through switch_to, the five accounts RO00 to RO04 through
    // a separate connection closed before the session opens, then row i goes to account i % 5 and
    // to month (i / 5) % 25 counted from January 2023.
    StoredTransactions() {
        manager_.switch_to(dir_.path() / "quorvel.db");
        {
            quorvel::db::Connection conn(dir_.path() / "quorvel.db");
            for (int a = 0; a < 5; ++a)
                conn.exec("INSERT INTO bank_accounts (account_name, bank_name, bank_type, iban, created_at, updated_at) "
                          "VALUES ('A', 'ING', 'ING Bank', 'RO0" + std::to_string(a) + "', 'n', 'n')");
        }
        auto session = manager_.get_session();
        quorvel::TransactionRepository repo(*session);
        std::vector<quorvel::BankTransaction> batch;
        for (int i = 0; i < 500000; ++i) {
            quorvel::StatementFields f;
            const int account = i % 5;
            const int month = (i / 5) % 25;
            char date[16];
            // Month 17, for instance, gives 2023 + 17 / 12 = 2024 and 17 % 12 + 1 = 6, June 2024,
            // the month the listing benchmark asks for.
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2023 + month / 12, month % 12 + 1, 1 + i % 28);
            f.account_number = "RO0" + std::to_string(account);
            f.processing_date = date;
            f.amount = -(i % 1000) - 0.25;
            f.currency = "RON";
            f.transaction_details = "Row " + std::to_string(i);
            quorvel::BankTransaction t(f);
            // Set to the account number, which is one of the IBANs inserted above.
            t.bank_account_iban = f.account_number;
            batch.push_back(std::move(t));
            // Saved 50,000 at a time; 500,000 divides evenly into 10 batches, so nothing is left
            // in the batch after the loop.
            if (batch.size() == 50000) {
                repo.save_batch(std::move(batch));
                batch.clear();
            }
        }
    }
    ~StoredTransactions() { manager_.dispose(); }
    quorvel::db::ActiveDatabaseManager& manager() { return manager_; }

private:
    quorvel::testing::TempDir dir_;
    quorvel::db::ActiveDatabaseManager manager_;
};

void BM_ListAccountMonthAmong500k(benchmark::State& state) {
    // Static, so the 500,000 rows are written once on the first call, outside the timed loop, and
    // reused by both the 100 and the 5000 argument.
    static StoredTransactions stored;
    auto session = stored.manager().get_session(quorvel::db::Session::Mode::Read);
    quorvel::TransactionRepository repo(*session);
    // The argument is the page size: 100 returns part of RO03's June 2024, while 5000 exceeds its
    // 4,000 rows.
    const quorvel::TransactionListFilter month{"2024-06-01", "2024-06-31", static_cast<int>(state.range(0)), 0};
    size_t rows = 0;
    for (auto _ : state) {
        auto page = repo.list_by_bank_account_iban("RO03", month);
        rows = page.size();
        benchmark::DoNotOptimize(page);
    }
    // The size of the last page, to show how many rows the timing covers.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListAccountMonthAmong500k)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
