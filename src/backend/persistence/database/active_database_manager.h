#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "persistence/database/connection_pool.h"
#include "persistence/database/rw_lock.h"
#include "persistence/database/session.h"

namespace quorvel::db {

// Asked for a session while no business database is active.
class NoActiveDatabaseError : public std::runtime_error {
public:
    NoActiveDatabaseError()
        : std::runtime_error("No active business database. Call switch() first.") {}
};

// Asked for a session at the instant a switch holds the swap.
class DatabaseSwitchInProgressError : public std::runtime_error {
public:
    DatabaseSwitchInProgressError() : std::runtime_error("Database switch in progress") {}
};

std::string sqlite_url(const std::filesystem::path& path);

// Holds the open database of the active business and hands out per-request sessions.
// Switching takes the exclusive side of the lock only for the swap itself; the schema
// upgrade runs before it while requests go on using the current database.
class ActiveDatabaseManager {
public:
    ActiveDatabaseManager() = default;
    ActiveDatabaseManager(const ActiveDatabaseManager&) = delete;
    ActiveDatabaseManager& operator=(const ActiveDatabaseManager&) = delete;

    void switch_to(const std::filesystem::path& db_path);
    void dispose();
    // Blocks while a switch holds the exclusive side.
    std::unique_ptr<Session> get_session(Session::Mode mode = Session::Mode::Write);

    std::string db_url() const;
    std::optional<std::filesystem::path> business_dir() const;
    std::optional<std::filesystem::path> database_path() const;
    bool has_active() const;

    // Upgrades the active database once per process (no-op after the first success).
    void initialize_database();

private:
    mutable std::mutex state_mutex_;  // guards the fields below against torn reads
    ReadersWriterLock lock_;
    std::atomic<bool> switching_{false};
    std::optional<std::string> url_;
    std::optional<std::filesystem::path> business_dir_;
    std::optional<std::filesystem::path> db_path_;
    std::shared_ptr<ConnectionPool> engine_;
    std::mutex init_mutex_;
    bool initialized_ = false;
};

// The process's single manager.
ActiveDatabaseManager& get_manager();

}  // namespace quorvel::db
