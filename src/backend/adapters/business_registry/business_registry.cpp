/*
 * Keeps the list of businesses in user.db under the data directory and switches the business
 * database in use through the ActiveDatabaseManager. Every query goes through one lazily opened
 * connection pool; close_user_engine drops that pool and the cache of resolved paths, so the next
 * call reopens whatever file is then in place. Database paths are stored relative to base_dir when
 * they lie under it and are turned back into absolute paths on every read. Startup first registers
 * a legacy or new default business when the registry is empty, then opens the active business,
 * falling back to another one that opens and keeping a warning about the one that failed.
 */
#include "adapters/business_registry/business_registry.h"

#include "adapters/business_registry/safe_name.h"
#include "adapters/database_migrator/database_migrator.h"
#include "application/errors/errors.h"
#include "common/log.h"
#include "persistence/database/active_database_manager.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

constexpr const char* kDefaultBusinessName = "My Business";

// Both tables use IF NOT EXISTS, so running this script on every new pool leaves an existing
// registry untouched. The code here only ever reads or writes the user_meta row with id 1.
constexpr const char* kRegistrySchema = R"sql(
CREATE TABLE IF NOT EXISTS businesses (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(200) NOT NULL,
    db_path VARCHAR(500) NOT NULL UNIQUE,
    is_active BOOLEAN NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS user_meta (
    id INTEGER NOT NULL PRIMARY KEY DEFAULT 1,
    last_backup TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
)sql";

// The column order must match every SELECT below: id, name, db_path, is_active. db_path is still
// in stored form here; callers pass it through absolute_path.
BusinessInfo read_row(db::Statement& stmt) {
    return BusinessInfo{stmt.get_int(0), stmt.get_text(1), stmt.get_text(2), stmt.get_bool(3)};
}

bool has_column(db::Connection& conn, const std::string& table, const std::string& column) {
    auto stmt = conn.prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    stmt.bind_all(table, column);
    return stmt.step();
}

// The query makes SQLite read the file, so a file that is not a database throws here and is
// reported as false rather than as an error.
bool is_sqlite_database(const fs::path& path) {
    try {
        db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
        conn.prepare("SELECT count(*) FROM sqlite_master").step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

BusinessRegistry::BusinessRegistry(fs::path base_dir, db::ActiveDatabaseManager& databases)
    : base_dir_(std::move(base_dir)), data_dir_(base_dir_ / "data"), databases_(databases) {}

fs::path BusinessRegistry::get_user_db_path() const { return data_dir_ / "user.db"; }

// The pool is built once under engine_mutex_; concurrent first callers wait and get the same pool.
// The schema and the column upgrade run before engine_ is set, so a caller never receives a pool
// whose tables are missing, and if either step throws, engine_ stays empty and the next call tries
// again.
std::shared_ptr<db::ConnectionPool> BusinessRegistry::engine() {
    std::lock_guard lock(engine_mutex_);
    if (engine_) return engine_;
    fs::create_directories(data_dir_);
    // As many idle connections as the server has workers: under load none is closed and reopened.
    auto pool = std::make_shared<db::ConnectionPool>(get_user_db_path(), 8);
    auto conn = pool->acquire();
    conn->exec(kRegistrySchema);
    // Registries written by earlier versions lack this column.
    if (!has_column(*conn, "user_meta", "last_backup"))
        conn->exec("ALTER TABLE user_meta ADD COLUMN last_backup TEXT");
    conn.reset();
    engine_ = std::move(pool);
    return engine_;
}

db::ConnectionPool::Lease BusinessRegistry::get_user_session() { return engine()->acquire(); }

// The path cache is cleared too, because resolutions made with weakly_canonical depend on what
// existed on disk when they were made. The locks are always taken engine_mutex_ first, then
// paths_mutex_.
void BusinessRegistry::close_user_engine() {
    std::lock_guard lock(engine_mutex_);
    if (engine_) engine_->close();
    engine_.reset();
    std::lock_guard paths(paths_mutex_);
    resolved_paths_.clear();
}

std::string BusinessRegistry::stored_path(const fs::path& db_path) const {
    // Example: base_dir /srv/q and db_path /srv/q/data/shop/quorvel.db give
    // "data/shop/quorvel.db"; /other/x.db gives "../../other/x.db", whose first component is "..",
    // so it is stored absolute.
    const fs::path abs = fs::absolute(db_path).lexically_normal();
    const fs::path rel = abs.lexically_relative(fs::absolute(base_dir_).lexically_normal());
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    log::warning("db_path " + abs.string() + " is outside base_dir — storing absolute");
    return abs.string();
}

// Absolute entries come back unchanged; a relative one is resolved against base_dir and cached.
// The lock is released during the file-system call, so two threads may resolve the same entry;
// emplace keeps the first result and both return it.
std::string BusinessRegistry::absolute_path(const std::string& stored) const {
    const fs::path p(stored);
    if (p.is_absolute()) return stored;
    {
        std::lock_guard lock(paths_mutex_);
        if (auto it = resolved_paths_.find(stored); it != resolved_paths_.end()) return it->second;
    }
    std::string resolved = fs::weakly_canonical(fs::absolute(base_dir_) / p).string();
    std::lock_guard lock(paths_mutex_);
    return resolved_paths_.emplace(stored, std::move(resolved)).first->second;
}

fs::path BusinessRegistry::make_unique_business_dir(const std::string& safe_name) {
    fs::create_directories(data_dir_);
    fs::path candidate = data_dir_ / safe_name;
    // Example: safe_name "Shop" with data/Shop and data/Shop_1 already present gives data/Shop_2.
    for (int n = 1; fs::exists(candidate); ++n) candidate = data_dir_ / (safe_name + "_" + std::to_string(n));
    fs::create_directories(candidate);
    return candidate;
}

// Takes the caller's connection so that the lookup runs inside the caller's transaction, as
// update_business_name and delete_business need.
std::optional<BusinessInfo> BusinessRegistry::find(db::Connection& conn, long long id) {
    auto stmt = conn.prepare_cached("SELECT id, name, db_path, is_active FROM businesses WHERE id = ?");
    stmt.bind(1, static_cast<int64_t>(id));
    if (!stmt.step()) return std::nullopt;
    BusinessInfo info = read_row(stmt);
    info.db_path = absolute_path(info.db_path);
    return info;
}

std::vector<BusinessInfo> BusinessRegistry::list_businesses() {
    auto conn = get_user_session();
    auto stmt = conn->prepare_cached("SELECT id, name, db_path, is_active FROM businesses ORDER BY id");
    std::vector<BusinessInfo> out;
    while (stmt.step()) {
        out.push_back(read_row(stmt));
        out.back().db_path = absolute_path(out.back().db_path);
    }
    return out;
}

std::optional<BusinessInfo> BusinessRegistry::get_active_business() {
    auto conn = get_user_session();
    auto stmt = conn->prepare_cached(
        "SELECT id, name, db_path, is_active FROM businesses WHERE is_active = 1 ORDER BY id LIMIT 1");
    if (!stmt.step()) return std::nullopt;
    BusinessInfo info = read_row(stmt);
    info.db_path = absolute_path(info.db_path);
    return info;
}

std::string BusinessRegistry::read_legacy_company_name(const fs::path& legacy) {
    try {
        db::Connection conn(legacy, db::Connection::OpenMode::ReadOnly);
        auto stmt = conn.prepare("SELECT company_name FROM business_settings LIMIT 1");
        if (stmt.step() && !stmt.is_null(0)) {
            std::string name = stmt.get_text(0);
            if (!name.empty()) return name;
        }
    } catch (const std::exception& e) {
        log::warning(std::string("Could not read the legacy business name: ") + e.what());
    }
    // Reached when the file cannot be read, has no settings row, or holds a NULL or empty name.
    return kDefaultBusinessName;
}

void BusinessRegistry::ensure_legacy_business_registered() {
    auto conn = get_user_session();
    {
        auto count = conn->prepare("SELECT COUNT(*) FROM businesses");
        count.step();
        // Any row at all means the registry is set up and nothing below runs.
        if (count.get_int(0) > 0) return;
    }
    const fs::path legacy = base_dir_ / "quorvel.db";
    std::string name = kDefaultBusinessName;
    fs::path db_path;
    // Without a legacy file only the folder is made here; the database file at db_path is opened
    // later by whoever switches to it.
    if (!fs::exists(legacy)) {
        db_path = make_unique_business_dir("default") / "quorvel.db";
    } else if (!is_sqlite_database(legacy)) {
        // Copying a file that is no database would stop every later start; begin afresh instead.
        log::warning("Legacy file " + legacy.string() + " is not a database; starting a new business");
        db_path = make_unique_business_dir("default") / "quorvel.db";
    } else {
        name = read_legacy_company_name(legacy);
        db_path = make_unique_business_dir(safe_business_name(name)) / "quorvel.db";
        // The legacy file is copied, not moved; permissions and modification time follow it to the
        // copy.
        fs::copy_file(legacy, db_path, fs::copy_options::overwrite_existing);
        fs::permissions(db_path, fs::status(legacy).permissions());
        fs::last_write_time(db_path, fs::last_write_time(legacy));
        log::line("Copied legacy DB " + legacy.string() + " → " + db_path.string());
    }
    // The transaction covers only the insert: the folder and the copy made above stay on disk if
    // it fails. The legacy business is registered as the active one.
    db::Transaction tx(*conn, db::Transaction::Mode::Immediate);
    const std::string now = now_local_iso();
    auto insert = conn->prepare(
        "INSERT INTO businesses (name, db_path, is_active, created_at, updated_at) VALUES (?, ?, 1, ?, ?)");
    insert.bind_all(name, stored_path(db_path), now, now).run();
    tx.commit();
    log::line("Registered legacy business '" + name + "' at " + db_path.string());
}

BusinessInfo BusinessRegistry::create_business(const std::string& name) {
    const fs::path db_path = make_unique_business_dir(safe_business_name(name)) / "quorvel.db";
    // Migrations run before the row is inserted, so a failed migration leaves no registry row,
    // only the folder made above. A new business starts inactive.
    DatabaseMigrator(db::sqlite_url(db_path)).run_migrations();

    auto conn = get_user_session();
    db::Transaction tx(*conn, db::Transaction::Mode::Immediate);
    const std::string now = now_local_iso();
    auto insert = conn->prepare(
        "INSERT INTO businesses (name, db_path, is_active, created_at, updated_at) VALUES (?, ?, 0, ?, ?)");
    insert.bind_all(name, stored_path(db_path), now, now).run();
    const long long id = conn->last_insert_rowid();
    tx.commit();
    // The path goes through stored_path and absolute_path so it matches what list_businesses
    // reports for the same row later.
    return BusinessInfo{id, name, absolute_path(stored_path(db_path)), false};
}

BusinessInfo BusinessRegistry::activate_business(long long id) {
    BusinessInfo info;
    {
        auto conn = get_user_session();
        auto found = find(*conn, id);
        if (!found) throw InvalidValueError("Business " + std::to_string(id) + " not found");
        info = *found;
    }
    // Open the database first: a business whose database cannot be opened must not become the
    // one the registry starts with next time.
    const auto previous = databases_.database_path();
    // If the switch throws, the registry has not been changed yet and the previous database stays
    // in use.
    databases_.switch_to(info.db_path);
    try {
        mark_active(info.id);
    } catch (...) {
        // Keep the database in use and the registry telling the same story.
        if (previous) {
            try {
                databases_.switch_to(*previous);
            } catch (const std::exception& e) {
                log::warning(std::string("Could not reopen the previous business database: ") + e.what());
            }
        }
        throw;
    }
    info.is_active = true;
    clear_startup_warning_for(info.id);
    log::line("Switched active business to '" + info.name + "' (" + info.db_path + ")");
    return info;
}

void BusinessRegistry::mark_active(std::optional<long long> id) {
    auto conn = get_user_session();
    db::Transaction tx(*conn, db::Transaction::Mode::Immediate);
    const std::string now = now_local_iso();
    // Example: id 3 clears every other active row, then sets row 3 if it was not already active.
    // With no id, -1 is the one kept, so every row whose id the inserts above assigned (those
    // start at 1) is cleared.
    const int64_t keep = id ? static_cast<int64_t>(*id) : -1;
    // The is_active filters touch only rows that change, so updated_at moves only on those.
    conn->prepare("UPDATE businesses SET is_active = 0, updated_at = ? WHERE is_active = 1 AND id != ?")
        .bind_all(now, keep)
        .run();
    if (id) {
        conn->prepare("UPDATE businesses SET is_active = 1, updated_at = ? WHERE id = ? AND is_active = 0")
            .bind_all(now, keep)
            .run();
    }
    tx.commit();
}

BusinessInfo BusinessRegistry::update_business_name(long long id, const std::string& name) {
    auto conn = get_user_session();
    db::Transaction tx(*conn, db::Transaction::Mode::Immediate);
    // The lookup runs inside the transaction, so the row cannot be deleted between the check and
    // the update.
    auto found = find(*conn, id);
    if (!found) throw InvalidValueError("Business " + std::to_string(id) + " not found");
    conn->prepare("UPDATE businesses SET name = ?, updated_at = ? WHERE id = ?")
        .bind_all(name, now_local_iso(), static_cast<int64_t>(id))
        .run();
    tx.commit();
    found->name = name;
    return *found;
}

// The directory of a business database when the program made it: a folder strictly inside the
// data directory. A database kept elsewhere belongs to the user and is never removed.
std::optional<fs::path> BusinessRegistry::owned_business_dir(const std::string& db_path) const {
    const fs::path data = fs::weakly_canonical(fs::absolute(data_dir_));
    const fs::path dir = fs::weakly_canonical(fs::path(db_path).parent_path());
    const fs::path rel = dir.lexically_relative(data);
    // Example: data /b/data. A database at /b/data/shop/quorvel.db gives "shop" and is owned; one
    // directly in /b/data gives ".", so the data directory itself is never returned; /b/other
    // gives "../other" and is refused.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return std::nullopt;
    return dir;
}

void BusinessRegistry::delete_business(long long id) {
    std::optional<fs::path> dir;
    {
        auto conn = get_user_session();
        // The delete and the scan of the remaining rows share one transaction; the folder is
        // removed only after the commit.
        db::Transaction tx(*conn, db::Transaction::Mode::Immediate);
        auto found = find(*conn, id);
        if (!found) throw InvalidValueError("Business " + std::to_string(id) + " not found");
        // Its database is the one every request uses; it would vanish underneath them.
        if (found->is_active)
            throw HttpError(409, "Cannot delete the active business. Switch to another business first.");
        conn->prepare("DELETE FROM businesses WHERE id = ?").bind_all(static_cast<int64_t>(id)).run();
        dir = owned_business_dir(found->db_path);
        // A hand-made registry may keep two databases in one folder: the folder stays with the other.
        if (dir) {
            auto rest = conn->prepare("SELECT db_path FROM businesses");
            while (dir && rest.step()) {
                const fs::path other = fs::weakly_canonical(absolute_path(rest.get_text(0)));
                const fs::path rel = other.lexically_relative(*dir);
                // Any remaining business whose database lies in or below the folder keeps it.
                if (!rel.empty() && *rel.begin() != "..") dir.reset();
            }
        }
        tx.commit();
    }
    clear_startup_warning_for(id);
    if (!dir) return;
    // The row is gone already: a folder that cannot be removed is only left behind.
    std::error_code ec;
    fs::remove_all(*dir, ec);
    if (ec) log::warning("Could not remove business directory " + dir->string() + ": " + ec.message());
    else log::line("Removed business directory " + dir->string());
}

std::optional<std::string> BusinessRegistry::get_last_backup() {
    auto conn = get_user_session();
    auto stmt = conn->prepare("SELECT last_backup FROM user_meta WHERE id = 1");
    // A registry whose meta row was never written reports no backup.
    if (!stmt.step()) return std::nullopt;
    return stmt.get_optional_text(0);
}

void BusinessRegistry::set_last_backup(TimePoint time) {
    auto conn = get_user_session();
    const std::string now = now_local_iso();
    // Creates row 1 on first use; on later calls created_at keeps its first value and only
    // last_backup and updated_at change.
    conn->prepare(
            "INSERT INTO user_meta (id, last_backup, created_at, updated_at) VALUES (1, ?, ?, ?) "
            "ON CONFLICT(id) DO UPDATE SET last_backup = excluded.last_backup, updated_at = excluded.updated_at")
        .bind_all(to_local_iso(time), now, now)
        .run();
}

void BusinessRegistry::open_database(const BusinessInfo& business) {
    databases_.switch_to(business.db_path);
    // Either call may throw; run_business_startup catches that and tries another business.
    databases_.initialize_database();
}

// A start whose active business cannot be opened goes on with another one that opens (or with
// none), so that the user can still reach the application and repair or delete the broken one.
void BusinessRegistry::run_business_startup() {
    ensure_legacy_business_registered();
    // The legacy step above guarantees a row when the table was empty, but not that any row is
    // active.
    const auto active = get_active_business();
    if (!active) {
        // A registry with no active business (a hand-edited or restored one) starts with no
        // database open rather than refusing to start; activating a business opens one.
        log::warning("No active business: no business database is open");
        return;
    }
    try {
        open_database(*active);
        return;
    } catch (const std::exception& e) {
        log::error("Could not open the active business '" + active->name + "' (" + active->db_path +
                   "): " + e.what());
        set_startup_warning(active->id, "The database of business '" + active->name +
                                            "' could not be opened: " + e.what());
    }
    // Businesses are tried in id order; the first that opens becomes the active one in the
    // registry.
    for (const auto& other : list_businesses()) {
        if (other.id == active->id) continue;
        try {
            open_database(other);
        } catch (const std::exception& e) {
            log::warning("Could not open business '" + other.name + "' either: " + e.what());
            continue;
        }
        mark_active(other.id);
        log::warning("Started with business '" + other.name + "' instead");
        std::lock_guard lock(warning_mutex_);
        // Appends to the warning set in the catch above, which still concerns the active business
        // that failed.
        startup_warning_->message += ". Started with business '" + other.name + "' instead.";
        return;
    }
    // With nothing opened every row loses its active mark, so the next start takes the no-active
    // branch above.
    mark_active(std::nullopt);
    log::warning("No business database could be opened: starting with none");
    std::lock_guard lock(warning_mutex_);
    startup_warning_->message += ". No other business could be opened.";
}

void BusinessRegistry::set_startup_warning(long long business_id, std::string message) {
    std::lock_guard lock(warning_mutex_);
    // Replaces any earlier warning; only one is kept.
    startup_warning_ = StartupWarning{business_id, std::move(message)};
}

void BusinessRegistry::clear_startup_warning_for(long long business_id) {
    std::lock_guard lock(warning_mutex_);
    // A warning about another business stays, so switching to or deleting one business does not
    // hide another's failure.
    if (startup_warning_ && startup_warning_->business_id == business_id) startup_warning_.reset();
}

std::optional<std::string> BusinessRegistry::startup_warning() const {
    std::lock_guard lock(warning_mutex_);
    if (!startup_warning_) return std::nullopt;
    // Returns a copy of the message, taken under the lock.
    return startup_warning_->message;
}

}  // namespace quorvel
