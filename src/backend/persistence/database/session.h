#pragma once

#include <functional>
#include <string_view>

#include "persistence/database/connection_pool.h"

namespace quorvel::db {

// One request's unit of work on the active database. It opens a transaction at once;
// the request commits it when the endpoint returns normally and rolls it back otherwise.
// Repositories may commit() in between: their writes then stay even if a later step fails.
class Session {
public:
    enum class Mode {
        Read,   // reads share the database; the first writing statement takes the write lock
        Write,  // takes the write lock at once, so read-then-write sequences are never stale
    };

    Session(ConnectionPool::Lease conn, Mode mode, std::function<void()> on_close);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Prepares a statement in this session's transaction.
    Statement prepare(std::string_view sql);
    // Prepares once per pooled connection and reuses it afterwards (Connection::prepare_cached).
    Statement prepare_cached(std::string_view sql);
    void exec(const std::string& sql);
    int64_t last_insert_rowid() const { return conn_->last_insert_rowid(); }
    int changes() const { return conn_->changes(); }

    // Commits the work so far and goes on in a new transaction.
    void commit();
    void rollback();
    // Ends the session: commit when ok, otherwise roll back. Further use is an error.
    void finish(bool ok);

    Connection& connection() { return *conn_; }

private:
    void begin();
    void ensure_writer();

    ConnectionPool::Lease conn_;
    Mode mode_;
    bool writer_ = false;
    bool open_ = false;
    std::function<void()> on_close_;
};

}  // namespace quorvel::db
