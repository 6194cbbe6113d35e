#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/clock.h"
#include "persistence/database/connection_pool.h"

namespace quorvel {

namespace db {
class ActiveDatabaseManager;
}

struct BusinessInfo {
    long long id = 0;
    std::string name;
    std::string db_path;  // always absolute
    bool is_active = false;
};

// The registry database data/user.db: which businesses exist, which one is active, and the
// user-level facts that belong to no business. Works without any business database open.
class BusinessRegistry {
public:
    BusinessRegistry(std::filesystem::path base_dir, db::ActiveDatabaseManager& databases);

    void ensure_legacy_business_registered();
    std::vector<BusinessInfo> list_businesses();
    std::optional<BusinessInfo> get_active_business();
    BusinessInfo create_business(const std::string& name);
    BusinessInfo activate_business(long long id);
    BusinessInfo update_business_name(long long id, const std::string& name);
    // Removes an inactive business and, when it lies inside the data directory, its directory.
    void delete_business(long long id);

    // A connection to the registry; the caller commits. Reopens the file after close_user_engine.
    db::ConnectionPool::Lease get_user_session();
    std::filesystem::path get_user_db_path() const;
    const std::filesystem::path& base_dir() const { return base_dir_; }
    // Closes the registry so that its file can be replaced; the next use reopens it.
    void close_user_engine();

    std::optional<std::string> get_last_backup();
    void set_last_backup(TimePoint time);

    // Business start-up: registers the first business, opens and upgrades the active one (or,
    // when that fails, another one that opens).
    void run_business_startup();
    // Why the start did not open the business that was active, until that business is
    // activated or deleted.
    std::optional<std::string> startup_warning() const;

private:
    std::shared_ptr<db::ConnectionPool> engine();
    std::filesystem::path make_unique_business_dir(const std::string& safe_name);
    std::string stored_path(const std::filesystem::path& db_path) const;
    std::string absolute_path(const std::string& stored) const;
    std::optional<std::filesystem::path> owned_business_dir(const std::string& db_path) const;
    std::optional<BusinessInfo> find(db::Connection& conn, long long id);
    std::string read_legacy_company_name(const std::filesystem::path& legacy);
    void open_database(const BusinessInfo& business);
    // Marks one business active (none when absent) in one transaction.
    void mark_active(std::optional<long long> id);
    void set_startup_warning(long long business_id, std::string message);
    void clear_startup_warning_for(long long business_id);

    struct StartupWarning {
        long long business_id;
        std::string message;
    };

    std::filesystem::path base_dir_;
    std::filesystem::path data_dir_;
    db::ActiveDatabaseManager& databases_;
    std::mutex engine_mutex_;
    std::shared_ptr<db::ConnectionPool> engine_;
    mutable std::mutex warning_mutex_;
    std::optional<StartupWarning> startup_warning_;
    // Resolved paths by their stored text: resolving walks every folder of the path, and the
    // business list answers it on every request.
    mutable std::mutex paths_mutex_;
    mutable std::unordered_map<std::string, std::string> resolved_paths_;
};

}  // namespace quorvel
