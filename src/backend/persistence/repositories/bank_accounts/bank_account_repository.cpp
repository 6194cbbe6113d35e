/*
 * Manages bank_accounts rows keyed by iban. Reads go through query, which appends clauses to one
 * fixed SELECT. Writes keep at most one default by clearing the old default before setting a new
 * one, and deleting only deactivates a row. No method here calls commit.
 */
#include "persistence/repositories/bank_accounts/bank_account_repository.h"

#include <stdexcept>

#include "common/clock.h"

namespace quorvel {
namespace {

constexpr const char* kColumns =
    "SELECT account_name, bank_name, bank_type, iban, swift_code, currency, is_default, is_active "
    "FROM bank_accounts ";

// Columns are read in the order of kColumns. An unknown bank_type value throws.
BankAccount read_row(db::Statement& stmt) {
    const std::string type = stmt.get_text(2);
    auto bank = supported_bank_from_value(type);
    if (!bank) throw std::runtime_error("'" + type + "' is not a valid SupportedBank");
    return BankAccount{stmt.get_text(0), stmt.get_text(1), *bank,         stmt.get_text(3),
                       stmt.get_text(4), stmt.get_text(5), stmt.get_bool(6), stmt.get_bool(7)};
}

}  // namespace

// Binds at most one parameter, and only when bind is non-empty.
std::vector<BankAccount> BankAccountRepository::query(const std::string& rest, const std::string& bind) {
    auto stmt = session_.prepare(std::string(kColumns) + rest);
    if (!bind.empty()) stmt.bind(1, bind);
    std::vector<BankAccount> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

BankAccount BankAccountRepository::create(const BankAccount& a) {
    const std::string now = now_local_iso();
    // Clearing the current default before the insert keeps at most one default row.
    if (a.is_default) session_.prepare("UPDATE bank_accounts SET is_default = 0, updated_at = ? WHERE is_default = 1").bind(1, now).run();
    session_
        .prepare("INSERT INTO bank_accounts (account_name, bank_name, bank_type, iban, swift_code, currency, "
                 "is_default, is_active, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(a.account_name, a.bank_name, std::string(supported_bank_value(a.bank_type)), a.iban,
                  a.swift_code, a.currency, a.is_default, a.is_active, now, now)
        .run();
    // The new row is read back by its iban.
    return *get_by_iban(a.iban);
}

std::vector<BankAccount> BankAccountRepository::get_all(bool active_only) {
    // The default account comes first, then accounts by name, with id breaking ties.
    return query(std::string(active_only ? "WHERE is_active = 1 " : "") + "ORDER BY is_default DESC, account_name, id");
}

std::optional<BankAccount> BankAccountRepository::get_by_iban(const std::string& iban) {
    auto rows = query("WHERE iban = ?", iban);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<BankAccount> BankAccountRepository::get_default() {
    // The default among active accounts, or else the oldest active one.
    auto rows = query("WHERE is_active = 1 ORDER BY is_default DESC, created_at, id LIMIT 1");
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<BankAccount> BankAccountRepository::update(const BankAccount& a) {
    if (!get_by_iban(a.iban)) return std::nullopt;
    const std::string now = now_local_iso();
    // The iban is the key and is never changed. Every other default is cleared first, leaving this
    // row alone.
    if (a.is_default)
        session_.prepare("UPDATE bank_accounts SET is_default = 0, updated_at = ? WHERE is_default = 1 AND iban != ?")
            .bind_all(now, a.iban)
            .run();
    session_
        .prepare("UPDATE bank_accounts SET account_name = ?, bank_name = ?, bank_type = ?, swift_code = ?, "
                 "currency = ?, is_default = ?, is_active = ?, updated_at = ? WHERE iban = ?")
        .bind_all(a.account_name, a.bank_name, std::string(supported_bank_value(a.bank_type)), a.swift_code,
                  a.currency, a.is_default, a.is_active, now, a.iban)
        .run();
    return get_by_iban(a.iban);
}

bool BankAccountRepository::remove(const std::string& iban) {
    auto account = get_by_iban(iban);
    if (!account) return false;
    const std::string now = now_local_iso();
    // If this account was the default, the flag first passes to the oldest other active account.
    // With none left, no default remains.
    if (account->is_default) {
        session_
            .prepare("UPDATE bank_accounts SET is_default = 1, updated_at = ? WHERE id = ("
                     "SELECT id FROM bank_accounts WHERE is_active = 1 AND iban != ? ORDER BY created_at, id LIMIT 1)")
            .bind_all(now, iban)
            .run();
    }
    session_.prepare("UPDATE bank_accounts SET is_active = 0, is_default = 0, updated_at = ? WHERE iban = ?")
        .bind_all(now, iban)
        .run();
    return true;
}

bool BankAccountRepository::set_default(const std::string& iban) {
    auto account = get_by_iban(iban);
    if (!account || !account->is_active) return false;
    const std::string now = now_local_iso();
    // is_default takes the comparison's value. With A the default and B chosen, A gets 0 and B
    // gets 1. The WHERE limits the write to those two rows.
    session_.prepare("UPDATE bank_accounts SET is_default = (iban = ?), updated_at = ? WHERE is_default = 1 OR iban = ?")
        .bind_all(iban, now, iban)
        .run();
    return true;
}

}  // namespace quorvel
