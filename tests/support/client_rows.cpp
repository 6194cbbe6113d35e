#include "support/client_rows.h"

namespace quorvel::testing {

void ensure_clients_table(db::Connection& conn) {
    conn.exec(
        "CREATE TABLE IF NOT EXISTS clients ("
        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name VARCHAR NOT NULL, address VARCHAR NOT NULL, "
        "currency VARCHAR NOT NULL DEFAULT 'RON', payment_due_days INTEGER NOT NULL DEFAULT 30, "
        "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)");
}

int64_t insert_client(db::Connection& conn, const std::string& name, const std::string& currency,
                      int payment_due_days) {
    ensure_clients_table(conn);
    conn.prepare(
            "INSERT INTO clients (name, address, currency, payment_due_days, created_at, updated_at) "
            "VALUES (?, 'Str. Lunga 1', ?, ?, '2025-01-01T00:00:00+02:00', '2025-01-01T00:00:00+02:00')")
        .bind_all(name, currency, payment_due_days)
        .run();
    return conn.last_insert_rowid();
}

}  // namespace quorvel::testing
