#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_file.h"

namespace quorvel {

class BusinessRegistry;
namespace db {
class ActiveDatabaseManager;
}

// A backup archive waiting in the temporary folder; the file goes with the last holder.
struct BackupArchive {
    std::shared_ptr<TempFile> file;
    std::string filename;  // as offered for download
    std::uint64_t size = 0;
};

// Saves the whole data directory (every business, its documents, the registry) as one ZIP
// archive, and puts such an archive back in its place.
class DataBackup {
public:
    DataBackup(std::filesystem::path base_dir, BusinessRegistry& registry, db::ActiveDatabaseManager& databases);

    std::optional<std::string> last_backup();

    // Writes the archive to a temporary file and records the time of the backup.
    BackupArchive export_archive();

    // Unpacks the archive beside the data directory, checks it, then puts it in place of the
    // data directory; a refused or failed restore leaves the previous data as it was. Returns
    // the names of the restored businesses, ordered by id.
    std::vector<std::string> restore(const std::filesystem::path& archive);

private:
    void reopen_active_business();

    std::filesystem::path base_dir_;
    std::filesystem::path data_dir_;
    BusinessRegistry& registry_;
    db::ActiveDatabaseManager& databases_;
    std::mutex mutex_;  // one backup or restore at a time
};

// Finishes or undoes a swap of the data directory that a stopped program left half done.
void recover_interrupted_restore(const std::filesystem::path& base_dir);

// "Quorvel_backup_09_04_2026_14_05.zip" for that local time.
std::string backup_file_name(std::chrono::system_clock::time_point time);

}  // namespace quorvel
