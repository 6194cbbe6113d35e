/*
 * Keeps the process's connection pool for the active business database and swaps it under a
 * readers-writer lock. switch_to migrates the new file before locking, then replaces the pool and
 * path fields under the exclusive side. get_session takes the shared side and hands its release to
 * the Session, so a switch waits until every open session has closed. state_mutex_ guards the
 * fields for the getters, which never touch the readers-writer lock.
 */
#include "persistence/database/active_database_manager.h"

#include "adapters/database_migrator/database_migrator.h"
#include "common/log.h"

namespace fs = std::filesystem;

namespace quorvel::db {

std::string sqlite_url(const fs::path& path) { return "sqlite:///" + path.string(); }

void ActiveDatabaseManager::switch_to(const fs::path& db_path) {
    // The stored URL and paths are absolute and normalized, so they do not depend on the working
    // directory.
    const fs::path path = fs::absolute(db_path).lexically_normal();
    const std::string url = sqlite_url(path);
    fs::create_directories(path.parent_path());

    // Slow part first, unlocked: a failure here leaves the current database active.
    DatabaseMigrator(url).run_migrations();

    ExclusiveGuard guard(lock_);
    switching_ = true;
    std::shared_ptr<ConnectionPool> old;
    try {
        auto engine = std::make_shared<ConnectionPool>(path);
        engine->acquire();  // opens the file now, so a bad path fails the switch, not a request
        std::lock_guard state(state_mutex_);
        // The previous pool is closed only after the fields point at the new one, still under the
        // exclusive side.
        old = std::exchange(engine_, std::move(engine));
        url_ = url;
        business_dir_ = path.parent_path();
        db_path_ = path;
    } catch (...) {
        switching_ = false;
        throw;
    }
    switching_ = false;
    if (old) old->close();
}

void ActiveDatabaseManager::dispose() {
    ExclusiveGuard guard(lock_);
    switching_ = true;
    std::shared_ptr<ConnectionPool> old;
    {
        std::lock_guard state(state_mutex_);
        old = std::exchange(engine_, nullptr);
        url_.reset();
        business_dir_.reset();
        db_path_.reset();
    }
    if (old) old->close();
    switching_ = false;
}

std::unique_ptr<Session> ActiveDatabaseManager::get_session(Session::Mode mode) {
    // Quick check only; the pool is read again under state_mutex_ below, which covers a dispose in
    // between.
    if (!has_active()) throw NoActiveDatabaseError();
    lock_.acquire_shared();
    if (switching_) {
        lock_.release_shared();
        throw DatabaseSwitchInProgressError();
    }
    std::shared_ptr<ConnectionPool> engine;
    {
        std::lock_guard state(state_mutex_);
        engine = engine_;
    }
    // Every early exit after acquire_shared releases the shared side itself; once the Session
    // exists, its close callback does.
    if (!engine) {
        lock_.release_shared();
        throw NoActiveDatabaseError();
    }
    ConnectionPool::Lease lease;
    try {
        lease = engine->acquire();
    } catch (...) {
        lock_.release_shared();
        throw;
    }
    // The callback captures this, so the manager must outlive every session; get_manager's static
    // instance does.
    return std::make_unique<Session>(std::move(lease), mode, [this] { lock_.release_shared(); });
}

std::string ActiveDatabaseManager::db_url() const {
    std::lock_guard state(state_mutex_);
    if (!url_) throw NoActiveDatabaseError();
    return *url_;
}

std::optional<fs::path> ActiveDatabaseManager::business_dir() const {
    std::lock_guard state(state_mutex_);
    return business_dir_;
}

std::optional<fs::path> ActiveDatabaseManager::database_path() const {
    std::lock_guard state(state_mutex_);
    return db_path_;
}

bool ActiveDatabaseManager::has_active() const {
    std::lock_guard state(state_mutex_);
    return engine_ != nullptr;
}

void ActiveDatabaseManager::initialize_database() {
    std::lock_guard guard(init_mutex_);
    // initialized_ is set only after migrations succeed, so a failed run is retried on the next
    // call; switch_to never resets it.
    if (initialized_) return;
    const std::string url = db_url();
    log::line("Using database at: " + url);
    try {
        DatabaseMigrator(url).run_migrations();
    } catch (const std::exception& e) {
        log::line(std::string("✗ Database migration failed: ") + e.what());
        throw;
    }
    initialized_ = true;
}

ActiveDatabaseManager& get_manager() {
    static ActiveDatabaseManager manager;
    return manager;
}

}  // namespace quorvel::db
