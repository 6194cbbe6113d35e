/*
 * Hands out connections to one file as leases whose deleter returns them through give_back,
 * keeping at most max_idle_ idle connections.
 */
#include "persistence/database/connection_pool.h"

#include <functional>

namespace quorvel::db {

ConnectionPool::ConnectionPool(std::filesystem::path path, size_t max_idle)
    : path_(std::move(path)), max_idle_(max_idle) {}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_ptr<Connection> conn;
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            conn = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // When none is idle a new one is opened outside the mutex; nothing limits how many are leased
    // at once.
    if (!conn) conn = std::make_unique<Connection>(path_);
    // The deleter holds a shared_ptr to the pool, so the pool lives until its last lease is
    // returned; the pool must itself be owned by a shared_ptr.
    auto self = shared_from_this();
    return Lease(conn.release(), [self](Connection* c) { self->give_back(c); });
}

void ConnectionPool::give_back(Connection* raw) {
    std::unique_ptr<Connection> conn(raw);
    if (conn->in_transaction()) {
        try {
            conn->exec("ROLLBACK");
        } catch (...) {
            return;  // a connection in an unknown state is dropped, not reused
        }
    }
    std::lock_guard lock(mutex_);
    // After close, or when max_idle_ are already idle, conn is destroyed here and its connection
    // closed.
    if (!closed_ && idle_.size() < max_idle_) idle_.push_back(std::move(conn));
}

void ConnectionPool::close() {
    std::vector<std::unique_ptr<Connection>> doomed;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // doomed is destroyed after the mutex is released, so the idle connections close outside
        // the lock.
        doomed.swap(idle_);
    }
}

}  // namespace quorvel::db
