/*
 * Keeps one import record per bank account, month and document type, addressed by IBAN in every
 * method's arguments and results and by bank account id in the table. All reads share kSelect and
 * read_row, so each record carries its account's IBAN through the join. upsert resolves the IBAN
 * first, writes, then reads the stored row back under the same key. None of these methods commits.
 */
#include "persistence/repositories/statement_imports/bank_statement_import_repository.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

// Column order here is the argument order read_row passes to the BankStatementImport constructor.
// The inner join leaves out any import whose account row is gone. The trailing space lets a WHERE
// clause be appended directly.
constexpr const char* kSelect =
    "SELECT i.id, a.iban, i.month_year, i.import_source, i.document_type, i.document_id, i.transaction_count, "
    "i.parser_used, i.import_date, i.created_at, i.updated_at FROM bank_statement_imports i "
    "JOIN bank_accounts a ON a.id = i.bank_account_id ";

// Columns 5, 6 and 7 (document id, transaction count, parser) may be null and read as absent; the
// others are read as plain values.
BankStatementImport read_row(db::Statement& s) {
    return BankStatementImport(s.get_int(0), s.get_text(1), s.get_text(2), s.get_text(3), s.get_text(4),
                               s.get_optional_int(5), s.get_optional_int(6), s.get_optional_text(7), s.get_text(8),
                               s.get_text(9), s.get_text(10));
}

// Steps the already bound statement to its end, one record per row, in the order the query sorts
// them.
std::vector<BankStatementImport> read_all(db::Statement& stmt) {
    std::vector<BankStatementImport> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

// The current local month minus `months`, as "YYYY-MM".
std::string cutoff_month(int months) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's struct, so concurrent calls do not share the library's static
    // result.
    localtime_r(&now, &local);
    // Months are counted as year*12 plus the zero-based month so the subtraction can cross years.
    // From January (tm_mon 0) with months = 1, total is year*12 - 1, which gives total/12 = year -
    // 1 and total%12 + 1 = 12.
    int total = (local.tm_year + 1900) * 12 + local.tm_mon - months;
    char buf[16];
    // Zero padding keeps the result comparable as text with stored month_year values.
    std::snprintf(buf, sizeof buf, "%04d-%02d", total / 12, total % 12 + 1);
    return buf;
}

}  // namespace

BankStatementImport BankStatementImportRepository::upsert(const BankStatementImport& r) {
    auto account = session_.prepare("SELECT id FROM bank_accounts WHERE iban = ?");
    account.bind_all(r.bank_account_iban);
    // The IBAN must name an existing bank account; otherwise InvalidValueError is thrown before
    // anything is written.
    if (!account.step()) throw InvalidValueError("Bank account " + r.bank_account_iban + " not found");
    const std::int64_t account_id = account.get_int(0);
    const std::string now = now_local_iso();
    // An empty import date takes the current local time, the same value written to created_at and
    // updated_at.
    const std::string import_date = r.import_date.empty() ? now : r.import_date;
    // A second import for the same account, month and document type overwrites the earlier row's
    // document, source, count, parser, import date and updated_at. created_at and the row's id
    // stay as first written.
    session_
        .prepare("INSERT INTO bank_statement_imports (bank_account_id, month_year, document_type, document_id, "
                 "import_source, transaction_count, parser_used, import_date, created_at, updated_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT(bank_account_id, month_year, document_type) DO UPDATE SET "
                 "document_id = excluded.document_id, import_source = excluded.import_source, "
                 "transaction_count = excluded.transaction_count, parser_used = excluded.parser_used, "
                 "import_date = excluded.import_date, updated_at = excluded.updated_at")
        .bind_all(account_id, r.month_year, r.document_type, r.document_id, r.import_source, r.transaction_count,
                  r.parser_used, import_date, now, now)
        .run();
    // The row is read back by its conflict key rather than by the insert id, because on conflict
    // the existing row was updated and keeps its own id.
    auto stmt = session_
                    .prepare(std::string(kSelect) +
                             "WHERE i.bank_account_id = ? AND i.month_year = ? AND i.document_type = ?");
    stmt.bind_all(account_id, r.month_year, r.document_type);
    stmt.step();
    return read_row(stmt);
}

std::optional<BankStatementImport> BankStatementImportRepository::get_by_id(std::int64_t id) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE i.id = ?");
    stmt.bind_all(id);
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

std::vector<BankStatementImport> BankStatementImportRepository::list_for_account_month(const std::string& iban,
                                                                                       const std::string& month_year) {
    // The account is matched by IBAN through the join, so an unknown IBAN yields an empty list.
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE a.iban = ? AND i.month_year = ? ORDER BY i.id");
    stmt.bind_all(iban, month_year);
    return read_all(stmt);
}

std::vector<BankStatementImport> BankStatementImportRepository::list_for_month(const std::string& month_year) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE i.month_year = ? ORDER BY i.id");
    stmt.bind_all(month_year);
    return read_all(stmt);
}

std::vector<BankStatementImport> BankStatementImportRepository::list_recent_imports(int months, int limit) {
    auto stmt = session_
                    .prepare(std::string(kSelect) + "WHERE i.month_year >= ? ORDER BY i.month_year DESC, i.id LIMIT ?");
    stmt.bind_all(cutoff_month(months), limit);
    return read_all(stmt);
}

bool BankStatementImportRepository::remove(std::int64_t id) {
    session_.prepare("DELETE FROM bank_statement_imports WHERE id = ?").bind_all(id).run();
    // changes() reports the rows this DELETE removed, so false means no import had this id.
    return session_.changes() > 0;
}

bool BankStatementImportRepository::is_document_referenced(std::int64_t document_id) {
    // True as soon as one import names the document; LIMIT 1 stops the scan there.
    return session_.prepare("SELECT 1 FROM bank_statement_imports WHERE document_id = ? LIMIT 1")
        .bind_all(document_id)
        .step();
}

std::vector<BankStatementImport> BankStatementImportRepository::list_for_document(std::int64_t document_id) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE i.document_id = ? ORDER BY i.id");
    stmt.bind_all(document_id);
    return read_all(stmt);
}

}  // namespace quorvel
