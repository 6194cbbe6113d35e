/*
 * Keeps files on local disk under one base directory, addressed by relative paths. Every entry
 * point first sends the path through resolve, so no call reaches outside that directory. Writes go
 * through prepare_file, which returns a PendingFile; save_file places it at once, while other
 * callers can place it later. Reads and deletes use the resolved path directly. Failures are
 * reported in one of three ways, depending on the method: FileReadError, a false result, or an
 * empty result.
 */
#include "persistence/file_storage/local_file_storage_repository.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "application/errors/errors.h"
#include "common/log.h"
#include "persistence/file_storage/pending_file.h"

namespace fs = std::filesystem;

namespace quorvel {

LocalFileStorageRepository::LocalFileStorageRepository(fs::path base_dir)
    : base_dir_(fs::absolute(std::move(base_dir)).lexically_normal()) {}

// Normalizes base plus rel lexically, then requires every component of base_dir_ to begin the
// result, so ".." cannot climb out. With base /srv/data, "a/../../etc" becomes /srv/etc and fails
// at "data" against "etc". Comparing whole components also rejects a sibling such as /srv/data2.
// Empty, absolute and NUL-containing input is rejected before that.
fs::path LocalFileStorageRepository::resolve(const std::string& relative_path) const {
    const fs::path rel(relative_path);
    if (relative_path.empty() || rel.is_absolute() || relative_path.find('\0') != std::string::npos)
        throw std::invalid_argument("Path outside the storage directory: " + relative_path);
    const fs::path full = (base_dir_ / rel).lexically_normal();
    const auto [end, _] = std::mismatch(base_dir_.begin(), base_dir_.end(), full.begin(), full.end());
    if (end != base_dir_.end()) throw std::invalid_argument("Path outside the storage directory: " + relative_path);
    return full;
}

bool LocalFileStorageRepository::save_file(const std::string& relative_path, const std::string& content) {
    auto pending = prepare_file(relative_path, content);
    return pending && pending->place();
}

// Creates the target's parent folders first, so the later move has a folder to land in. Any error,
// including a path outside the base, is logged and gives nullptr, which save_file turns into
// false.
std::unique_ptr<IPendingFile> LocalFileStorageRepository::prepare_file(const std::string& relative_path,
                                                                       const FileContent& content) {
    try {
        const fs::path target = resolve(relative_path);
        fs::create_directories(target.parent_path());
        return std::make_unique<PendingFile>(base_dir_, relative_path, content);
    } catch (const std::exception& e) {
        log::error("Failed to save file " + relative_path + ": " + e.what());
        return nullptr;
    }
}

// Every resolve error becomes FileReadError "File not found", so a path outside the base looks
// like a missing file. A folder, or a failed status check, also counts as missing.
fs::path LocalFileStorageRepository::existing_file(const std::string& relative_path) const {
    fs::path path;
    try {
        path = resolve(relative_path);
    } catch (const std::exception&) {
        throw FileReadError("File not found: " + relative_path);
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw FileReadError("File not found: " + relative_path);
    return path;
}

std::string LocalFileStorageRepository::read_file(const std::string& relative_path) {
    std::ifstream in(existing_file(relative_path), std::ios::binary);
    if (!in) throw FileReadError("File not found: " + relative_path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

FileContent LocalFileStorageRepository::content_of(const std::string& relative_path) {
    const fs::path path = existing_file(relative_path);
    try {
        return FileContent::in_file(path);
    } catch (const std::exception&) {
        throw FileReadError("File not found: " + relative_path);
    }
}

// A missing file is logged as a warning and gives false. Removal errors are caught, logged and
// also give false.
bool LocalFileStorageRepository::delete_file(const std::string& relative_path) {
    try {
        const fs::path path = resolve(relative_path);
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            log::warning("File not found for deletion: " + relative_path);
            return false;
        }
        return fs::remove(path);
    } catch (const std::exception& e) {
        log::error("Failed to delete file " + relative_path + ": " + e.what());
        return false;
    }
}

bool LocalFileStorageRepository::file_exists(const std::string& relative_path) {
    try {
        std::error_code ec;
        return fs::is_regular_file(resolve(relative_path), ec);
    } catch (const std::exception&) {
        return false;
    }
}

// An empty path lists the base directory itself, because resolve rejects an empty string. Only
// regular files are kept, as bare filenames, sorted. A missing folder or any iteration error gives
// an empty list.
std::vector<std::string> LocalFileStorageRepository::list_files(const std::string& relative_path) {
    std::vector<std::string> out;
    try {
        const fs::path dir = relative_path.empty() ? base_dir_ : resolve(relative_path);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) out.push_back(entry.path().filename().string());
        }
        std::sort(out.begin(), out.end());
    } catch (const std::exception&) {
        out.clear();
    }
    return out;
}

}  // namespace quorvel
