#include "adapters/backup/data_backup.h"

#include <ctime>

#include "adapters/backup/backup_archive.h"
#include "adapters/business_registry/business_registry.h"
#include "application/errors/errors.h"
#include "common/crash_point.h"
#include "common/log.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/database/sqlite.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

constexpr const char* kRegistryFile = "user.db";

// Beside the data directory, on the same file system, so that the swap is two renames.
fs::path incoming_dir(const fs::path& base) { return base / "data.restoring"; }
fs::path previous_dir(const fs::path& base) { return base / "data.previous"; }

void remove_quietly(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (ec) log::warning("Could not remove " + dir.string() + ": " + ec.message());
}

void check_registry(const fs::path& path) {
    try {
        db::Connection conn(path, db::Connection::OpenMode::ReadWrite);
        conn.prepare("SELECT count(*) FROM sqlite_master").step();
    } catch (const std::exception&) {
        throw InvalidValueError(std::string("Invalid backup: ") + kRegistryFile + " is not a database");
    }
}

// The data directory is replaced by `incoming`; the previous one waits aside until the caller
// removes it. On failure the previous one is back in place.
void swap_in(const fs::path& data, const fs::path& incoming, const fs::path& previous) {
    const bool had_data = fs::exists(data);
    if (had_data) fs::rename(data, previous);
    crash_point("restore-data-set-aside");
    try {
        fs::rename(incoming, data);
    } catch (...) {
        if (had_data) fs::rename(previous, data);
        throw;
    }
}

}  // namespace

std::string backup_file_name(std::chrono::system_clock::time_point time) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "Quorvel_backup_%d_%m_%Y_%H_%M.zip", &tm);
    return buf;
}

DataBackup::DataBackup(fs::path base_dir, BusinessRegistry& registry, db::ActiveDatabaseManager& databases)
    : base_dir_(std::move(base_dir)), data_dir_(base_dir_ / "data"), registry_(registry), databases_(databases) {}

std::optional<std::string> DataBackup::last_backup() { return registry_.get_last_backup(); }

BackupArchive DataBackup::export_archive() {
    std::lock_guard lock(mutex_);
    if (!fs::is_directory(data_dir_)) throw HttpError(500, "Data directory not found");
    const std::string filename = backup_file_name(std::chrono::system_clock::now());

    auto file = std::make_shared<TempFile>("backup.zip");
    file->close();
    const std::uint64_t size = write_directory_archive(data_dir_, file->path());

    // After the archive: the registry inside it keeps the previous backup time.
    try {
        registry_.set_last_backup(std::chrono::system_clock::now());
    } catch (const std::exception& e) {
        log::warning(std::string("Could not update last_backup timestamp: ") + e.what());
    }
    log::line("Backup created: " + filename + " (" + std::to_string(size) + " bytes)");
    return {std::move(file), filename, size};
}

std::vector<std::string> DataBackup::restore(const fs::path& archive) {
    std::lock_guard lock(mutex_);
    const fs::path incoming = incoming_dir(base_dir_);
    const fs::path previous = previous_dir(base_dir_);
    remove_quietly(incoming);
    remove_quietly(previous);

    // Unpacked and checked beside the data directory while the application goes on using it.
    try {
        fs::create_directories(incoming);
        extract_backup_archive(archive, incoming, kRegistryFile);
        check_registry(incoming / kRegistryFile);
    } catch (...) {
        remove_quietly(incoming);
        throw;
    }
    crash_point("restore-unpacked");

    // The files are about to change underneath both databases: close them. Closing the business
    // database waits for the requests that hold sessions on it.
    try {
        databases_.dispose();
    } catch (const std::exception& e) {
        log::warning(std::string("Could not dispose active DB engine: ") + e.what());
    }
    try {
        registry_.close_user_engine();
    } catch (const std::exception& e) {
        log::warning(std::string("Could not close user DB engine: ") + e.what());
    }

    try {
        swap_in(data_dir_, incoming, previous);
    } catch (...) {
        remove_quietly(incoming);
        reopen_active_business();
        throw;
    }
    // A request that reached the registry meanwhile opened the old file.
    registry_.close_user_engine();
    log::line("Backup restored to " + data_dir_.string());
    remove_quietly(previous);

    registry_.ensure_legacy_business_registered();
    reopen_active_business();
    std::vector<std::string> names;
    for (const auto& business : registry_.list_businesses()) names.push_back(business.name);
    return names;
}

// Switching to the registry's active business brings its schema up to date.
void DataBackup::reopen_active_business() {
    try {
        if (auto active = registry_.get_active_business()) registry_.activate_business(active->id);
    } catch (const std::exception& e) {
        log::warning(std::string("Could not re-activate business after restore: ") + e.what());
    }
}

void recover_interrupted_restore(const fs::path& base_dir) {
    const fs::path data = base_dir / "data";
    const fs::path previous = previous_dir(base_dir);
    std::error_code ec;
    if (fs::exists(previous, ec)) {
        // An empty data directory is one that something made after the first rename.
        if (!fs::exists(data, ec) || fs::is_empty(data, ec)) {
            fs::remove(data, ec);
            // Stopped between the two renames: the restored copy never arrived, keep the old data.
            fs::rename(previous, data, ec);
            if (ec) log::error("Could not put the data directory back from " + previous.string() + ": " + ec.message());
            else log::warning("A restore was interrupted; the previous data directory is back in place");
        } else {
            remove_quietly(previous);
        }
    }
    if (fs::exists(incoming_dir(base_dir), ec)) remove_quietly(incoming_dir(base_dir));
}

}  // namespace quorvel
