/*
 * Implements the statement fixture's helpers and the free builders for statement text. Accounts
 * and uploads go through the HTTP API of the running server. The query and count helpers instead
 * open the business database file directly, found by searching the server's base folder for
 * quorvel.db. The builders write ING CSV, Revolut CSV and MT940 text from row vectors, and the
 * month helpers format today's local date for tests that depend on the current month.
 */
#include "api/transactions/statement_fixture.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include "persistence/database/sqlite.h"

namespace quorvel::testing {

void StatementApi::make_account(const std::string& iban, const std::string& bank_type) {
    // The account name joins bank type and IBAN. Creation must answer 200; a failed ASSERT returns
    // from this helper only, not from the calling test.
    auto res = server.post("/api/bank-accounts", json{{"account_name", bank_type + " " + iban},
                                                      {"bank_name", bank_type},
                                                      {"bank_type", bank_type},
                                                      {"iban", iban}});
    ASSERT_EQ(res.status, 200) << res.body;
}

void StatementApi::make_all_accounts() {
    // Five accounts, two of them ING, so tests can compare accounts of the same bank.
    make_account(kIng, "ING Bank");
    make_account(kIng2, "ING Bank");
    make_account(kRevolut, "Revolut");
    make_account(kBt, "Banca Transilvania");
    make_account(kLibra, "Libra Bank");
}

HttpResult StatementApi::upload(const std::string& iban, const std::string& format, const std::string& filename,
                                const std::string& content, const std::string& extra) {
    // Values go into the query without URL encoding, so the IBAN, format and extra must already be
    // query-safe.
    return upload_raw("bank_account_iban=" + iban + "&document_format=" + format + extra, filename, content);
}

HttpResult StatementApi::upload_raw(const std::string& query, const std::string& filename, const std::string& content) {
    const std::string boundary = "----quorvel-statement-boundary-41c9";
    // The single part is named 'file', and the content is sent as is, so it must not contain the
    // boundary line.
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
                       "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--" + boundary +
                       "--\r\n";
    return server.request("POST", "/api/statement-imports/upload?" + query, body,
                          "multipart/form-data; boundary=" + boundary);
}

std::filesystem::path StatementApi::database_path() const {
    // Returns the first quorvel.db met in a recursive walk. If none exists, the test is marked
    // failed and an empty path comes back.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server.base_dir()))
        if (entry.path().filename() == "quorvel.db") return entry.path();
    ADD_FAILURE() << "no business database under " << server.base_dir();
    return {};
}

std::string StatementApi::query_one(const std::string& sql) const {
    db::Connection conn(database_path());
    auto stmt = conn.prepare(sql);
    // Only the first column of the first row is read. The marker strings let tests compare a
    // missing row or a NULL as plain text.
    if (!stmt.step()) return "<no row>";
    return stmt.is_null(0) ? "<null>" : stmt.get_text(0);
}

long long StatementApi::count(const std::string& table_and_where) const {
    // COUNT(*) always yields a row, so the text parsed here is a number. The argument is spliced
    // after FROM and may carry a WHERE clause.
    return std::stoll(query_one("SELECT COUNT(*) FROM " + table_and_where));
}

void StatementApi::exec_sql(const std::string& sql) const {
    db::Connection conn(database_path());
    conn.exec(sql);
}

std::vector<std::string> StatementApi::leftover_temp_files() const {
    std::vector<std::string> out;
    // Covers the fixture's own TMPDIR folder and the server's tmp folder. The error_code form
    // turns a missing folder into an empty listing instead of an exception.
    for (const auto& dir : {tmp.path(), server.base_dir() / "tmp"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) out.push_back(entry.path().string());
    }
    return out;
}

std::string ing_csv(const std::vector<std::vector<std::string>>& rows) {
    std::string out =
        "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
        "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
        "detalii tranzactie;sold intermediar;CUI Contrapartida\n";
    // Each row supplies the processing date, amount and details columns. Every other column is
    // fixed, including kIng's account number.
    for (const auto& r : rows)
        out += "RO49INGB0000999900000001;" + r[0] + ";" + r[1] + ";RON;Plata;Furnizor SRL;Str. Lunga 1;RO02;BT;" +
               r[2] + ";100,00;RO123\n";
    return out;
}

std::string revolut_csv(const std::vector<std::vector<std::string>>& rows) {
    std::string out =
        "Date started (UTC),Date completed (UTC),ID,Type,State,Description,Reference,Payer,Card number,Card label,"
        "Card state,Orig currency,Orig amount,Payment currency,Amount,Total amount,Exchange rate,Fee,Fee currency,"
        "Balance,Account,Beneficiary account number,Beneficiary sort code or routing number,Beneficiary IBAN,"
        "Beneficiary BIC,MCC,Related transaction id,Spend program\n";
    for (const auto& r : rows)
        out += r[0].substr(0, 10) + "," + r[0] + ",id,CARD_PAYMENT,COMPLETED," + r[2] + ",ref,,,,,,,EUR," + r[1] +
               "," + r[1] + ",,,,900,LT123250000000000001,,,,,,,\n";
    return out;
}

std::string mt940(const std::vector<std::vector<std::string>>& rows) {
    std::string out = ":20:STMT1\n:25:RO49BTRL0000000000000001\n:28C:1/1\n:60F:C250301RON1000,00\n";
    // For example, {"250305", "D", "12,50", "Cafea"} gives ':61:250305D12,50NTRFNONREF' and then
    // ':86:Cafea'. The opening and closing balances stay fixed whatever the rows add up to.
    for (const auto& r : rows) out += ":61:" + r[0] + r[1] + r[2] + "NTRFNONREF\n:86:" + r[3] + "\n";
    return out + ":62F:C250331RON1000,00\n-\n";
}

namespace {
std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the caller's struct instead of shared static storage.
    localtime_r(&now, &tm);
    return tm;
}
}  // namespace

std::string current_month() {
    const std::tm tm = local_now();
    char buf[16];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    std::snprintf(buf, sizeof buf, "%04d-%02d", tm.tm_year + 1900, tm.tm_mon + 1);
    return buf;
}

std::string current_month_day(int day) {
    const std::tm tm = local_now();
    char buf[16];
    // The day is not checked against the month's length; the dd.mm.yyyy form matches the date
    // column of ing_csv.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

}  // namespace quorvel::testing
