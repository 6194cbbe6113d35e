/*
 * Wraps a leased connection in a transaction that stays open between calls: the constructor begins
 * one, and commit and rollback start the next at once. A read session moves to BEGIN IMMEDIATE on
 * its first writing statement. The destructor rolls back anything still open, returns the lease,
 * then runs on_close_.
 */
#include "persistence/database/session.h"

#include <sqlite3.h>

namespace quorvel::db {

Session::Session(ConnectionPool::Lease conn, Mode mode, std::function<void()> on_close)
    : conn_(std::move(conn)), mode_(mode), on_close_(std::move(on_close)) {
    try {
        begin();
    } catch (...) {
        // Same order as the destructor: the lease goes back before on_close_ runs.
        conn_.reset();
        if (on_close_) on_close_();
        throw;
    }
}

Session::~Session() {
    if (open_) {
        try {
            conn_->exec("ROLLBACK");
        } catch (...) {
        }
    }
    // The connection is back in its pool before on_close_, which for the manager releases the
    // shared lock.
    conn_.reset();
    if (on_close_) on_close_();
}

void Session::begin() {
    writer_ = mode_ == Mode::Write;
    conn_->exec(writer_ ? "BEGIN IMMEDIATE" : "BEGIN");
    open_ = true;
}

// A read transaction that goes on to write could meet a newer snapshot and fail at once;
// taking the write lock before the first write avoids that.
void Session::ensure_writer() {
    if (writer_) return;
    // The read transaction is committed before the write lock is taken, so data may change between
    // these two statements.
    conn_->exec("COMMIT");
    open_ = false;
    conn_->exec("BEGIN IMMEDIATE");
    open_ = true;
    writer_ = true;
}

Statement Session::prepare(std::string_view sql) {
    if (!open_) begin();
    Statement stmt = conn_->prepare(sql);
    // Only a statement that can change the database triggers the upgrade; a plain SELECT keeps the
    // read transaction.
    if (!writer_ && !stmt.is_readonly()) ensure_writer();
    return stmt;
}

Statement Session::prepare_cached(std::string_view sql) {
    if (!open_) begin();
    Statement stmt = conn_->prepare_cached(sql);
    if (!writer_ && !stmt.is_readonly()) ensure_writer();
    return stmt;
}

void Session::exec(const std::string& sql) {
    if (!open_) begin();
    // exec always upgrades, since its text is not inspected.
    ensure_writer();
    conn_->exec(sql);
}

void Session::commit() {
    if (open_) {
        conn_->exec("COMMIT");
        open_ = false;
    }
    begin();
}

void Session::rollback() {
    if (open_) {
        conn_->exec("ROLLBACK");
        open_ = false;
    }
    begin();
}

void Session::finish(bool ok) {
    if (!open_) return;
    // A failing COMMIT leaves open_ false, so the destructor does not roll back afterwards.
    open_ = false;
    conn_->exec(ok ? "COMMIT" : "ROLLBACK");
}

}  // namespace quorvel::db
