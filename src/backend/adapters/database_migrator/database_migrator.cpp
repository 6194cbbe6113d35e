/*
 * Brings a SQLite file up to date by applying numbered SQL files from a folder in version order.
 * Each applied version is recorded in the schema_migrations table inside that database. load_steps
 * reads and checks the folder. upgrade compares the steps with the recorded versions and runs each
 * missing step in its own immediate transaction. run_migrations wraps upgrade with log lines.
 * Steps are skipped by number, so running again does nothing new, and a gap filled later is still
 * applied.
 */
#include "adapters/database_migrator/database_migrator.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/clock.h"
#include "common/log.h"
#include "common/runtime.h"
#include "persistence/database/sqlite.h"

namespace fs = std::filesystem;

namespace quorvel {

fs::path path_from_sqlite_url(const std::string& url) {
    const std::string prefix = "sqlite:///";
    if (url.rfind(prefix, 0) != 0) throw std::invalid_argument("Not a SQLite file URL: " + url);
    return fs::path(url.substr(prefix.size()));
}

DatabaseMigrator::DatabaseMigrator(std::string db_url)
    : DatabaseMigrator(std::move(db_url), migrations_dir()) {}

DatabaseMigrator::DatabaseMigrator(std::string db_url, fs::path steps_dir)
    : db_url_(std::move(db_url)), steps_dir_(std::move(steps_dir)) {}

std::vector<DatabaseMigrator::Step> DatabaseMigrator::load_steps(const fs::path& dir) {
    std::error_code ec;
    // The error_code overload stops a permission or lookup failure from throwing filesystem_error.
    // Any such case is reported as the folder not being found.
    if (!fs::is_directory(dir, ec))
        throw std::runtime_error("Migrations folder not found: " + dir.string());
    std::vector<Step> steps;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto name = entry.path().filename().string();
        // Files without the .sql extension are skipped silently, so other files can sit in the
        // same folder.
        if (entry.path().extension() != ".sql") continue;
        size_t digits = 0;
        while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
        // A name needs at least one digit followed by an underscore. "0003_add_index.sql" gives
        // version 3, while "add.sql" or "12.sql" throws.
        if (digits == 0 || digits >= name.size() || name[digits] != '_')
            throw std::runtime_error("Migration file name must start with its number: " + name);
        // Leading zeros are dropped, so "3_a.sql" and "0003_b.sql" both get version 3 and are
        // rejected as duplicates below. A very long digit run makes stoi throw out_of_range.
        steps.push_back({std::stoi(name.substr(0, digits)), entry.path()});
    }
    // After sorting, equal versions sit next to each other, so one pass over neighbouring steps
    // finds every duplicate.
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.version < b.version; });
    for (size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].version == steps[i - 1].version)
            throw std::runtime_error("Two migration steps share number " + std::to_string(steps[i].version) +
                                     ": " + steps[i - 1].file.filename().string() + ", " +
                                     steps[i].file.filename().string());
    }
    return steps;
}

void DatabaseMigrator::run_migrations() {
    log::line("Running database migrations...");
    try {
        upgrade();
    } catch (const std::exception& e) {
        log::line(std::string("✗ Migration failed: ") + e.what());
        // A bare throw rethrows the original exception unchanged, type included, after the failure
        // has been logged.
        throw;
    }
    log::line("✓ Database migrations completed successfully");
}

void DatabaseMigrator::upgrade() {
    const auto steps = load_steps(steps_dir_);
    db::Connection conn(path_from_sqlite_url(db_url_));
    conn.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        "version INTEGER NOT NULL PRIMARY KEY, name TEXT NOT NULL, applied_at TEXT NOT NULL)");
    // The braces end the reading statement before any step starts writing to the database.
    std::set<int> applied;
    {
        auto stmt = conn.prepare("SELECT version FROM schema_migrations");
        while (stmt.step()) applied.insert(static_cast<int>(stmt.get_int(0)));
    }
    for (const auto& step : steps) {
        if (applied.count(step.version) != 0) continue;
        std::ifstream in(step.file, std::ios::binary);
        std::stringstream sql;
        sql << in.rdbuf();
        // A file that could not be opened or read leaves the stream failed, so this step stops
        // here, before its transaction starts.
        if (!in) throw std::runtime_error("Cannot read migration " + step.file.string());
        // Each step and its version number land together or not at all.
        db::Transaction tx(conn, db::Transaction::Mode::Immediate);
        try {
            conn.exec(sql.str());
        } catch (const std::exception& e) {
            // Puts the step's file name in front of the SQL error so the failing step can be
            // identified. No commit happens for that step.
            throw std::runtime_error(step.file.filename().string() + ": " + e.what());
        }
        // The row records the version, the file name and the local time, and it is written in the
        // same transaction as the step's SQL.
        conn.prepare("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)")
            .bind_all(step.version, step.file.filename().string(), now_local_iso())
            .run();
        tx.commit();
    }
}

}  // namespace quorvel
