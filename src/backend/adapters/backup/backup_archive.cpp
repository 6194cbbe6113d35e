#include "adapters/backup/backup_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <stdexcept>
#include <vector>

#include "adapters/archive/zip_file_writer.h"
#include "application/errors/errors.h"
#include "common/temp_file.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

// Documents are mostly compressed already (PDF, images): the fastest level loses little on them
// and keeps a backup of gigabytes quick.
constexpr int kDeflateLevel = 1;
constexpr std::size_t kPiece = std::size_t{1} << 16;

std::string error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string system_error(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool is_symlink_entry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

void write_all(int fd, const char* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(system_error("Could not write", path));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// One entry's content into a new file, a bounded piece at a time; on the disk when it returns.
void unpack_entry(zip_t* archive, zip_uint64_t index, const std::string& name, const fs::path& destination) {
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) throw InvalidValueError("Invalid backup: entry '" + name + "' cannot be read (" + zip_strerror(archive) + ")");
    // The folder is new and only this function writes into it, so no link can be met; refuse one anyway.
    Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.get() < 0) throw std::runtime_error(system_error("Could not create", destination));
    std::vector<char> buffer(kPiece);
    while (true) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (got < 0) {
            throw InvalidValueError("Invalid backup: entry '" + name + "' cannot be read (" +
                                    zip_file_strerror(entry.get()) + ")");
        }
        if (got == 0) break;
        write_all(out.get(), buffer.data(), static_cast<std::size_t>(got), destination);
    }
    if (::fsync(out.get()) != 0) throw std::runtime_error(system_error("Could not write", destination));
    if (::close(out.release()) != 0) throw std::runtime_error(system_error("Could not write", destination));
}

bool is_sqlite_database(const fs::path& file) {
    if (file.extension() != ".db") return false;
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0;
}

// The log files SQLite keeps beside a database while it is open.
bool is_log_of(const fs::path& file, const std::set<fs::path>& databases) {
    const std::string name = file.string();
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0 &&
            databases.count(fs::path(name.substr(0, name.size() - n))))
            return true;
    }
    return false;
}

// One consistent copy of a database that may be in use, made by SQLite in one read transaction.
void snapshot_database(const fs::path& source, const fs::path& copy) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    auto close_both = [&] {
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
    };
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(from != nullptr && sqlite3_errcode(from) != SQLITE_OK ? from : to);
        close_both();
        throw std::runtime_error("Could not open " + source.string() + ": " + why);
    }
    sqlite3_busy_timeout(from, 10000);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    int rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
    if (backup != nullptr && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE) rc = sqlite3_errcode(to);
    const std::string why = sqlite3_errstr(rc);
    close_both();
    if (rc != SQLITE_DONE) throw std::runtime_error("Could not copy " + source.string() + ": " + why);
}

}  // namespace

std::uint64_t write_directory_archive(const fs::path& root, const fs::path& zip_path) {
    // Links are not followed: a link inside the folder must not pull in files from elsewhere.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->symlink_status().type() == fs::file_type::regular) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());

    // Databases may be written while the archive is made: reading a main file and its log one
    // after the other could pair two different moments. Each goes in as a consistent copy, which
    // holds what its logs held, and the logs stay out. The copies live until the archive is
    // written.
    std::set<fs::path> databases;
    for (const auto& file : files)
        if (is_sqlite_database(file)) databases.insert(file);
    std::vector<std::unique_ptr<TempFile>> copies;

    ZipFileWriter archive(zip_path, kDeflateLevel);
    for (const auto& file : files) {
        if (is_log_of(file, databases)) continue;
        const std::string name = file.lexically_relative(root).generic_string();
        fs::path content = file;
        if (databases.count(file)) {
            copies.push_back(std::make_unique<TempFile>("snapshot.db"));
            copies.back()->close();
            snapshot_database(file, copies.back()->path());
            content = copies.back()->path();
        }
        // Read only when the archive is written, a piece at a time.
        archive.add(name, FileContent::in_file(content));
    }
    archive.finish();
    return fs::file_size(zip_path);
}

std::string unsafe_entry_reason(const std::string& name) {
    if (name.empty()) return "has no name";
    const auto parts = components(name);
    if (parts.front().empty()) return "has an absolute path";
    if (parts.front().size() >= 2 && parts.front()[1] == ':') return "names a drive";
    for (const auto& part : parts) {
        if (part == "..") return "climbs out of the data directory";
    }
    return "";
}

void extract_backup_archive(const fs::path& zip_path, const fs::path& target, const std::string& required_entry) {
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(zip_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        if (code == ZIP_ER_OPEN || code == ZIP_ER_MEMORY)
            throw std::runtime_error("Could not open the upload: " + error_text(code));
        throw InvalidValueError("Uploaded file is not a valid zip archive");
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);

    // Every name is judged before the first byte is written.
    bool has_required = false;
    std::vector<std::string> names(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_uint64_t i = 0; i < names.size(); ++i) {
        const char* raw = zip_get_name(archive.get(), i, ZIP_FL_ENC_RAW);
        if (!raw) throw InvalidValueError("Uploaded file is not a valid zip archive");
        names[i] = raw;
        if (const std::string reason = unsafe_entry_reason(names[i]); !reason.empty())
            throw InvalidValueError("Invalid backup: entry '" + names[i] + "' " + reason);
        if (is_symlink_entry(archive.get(), i))
            throw InvalidValueError("Invalid backup: entry '" + names[i] + "' is a symbolic link");
        if (names[i] == required_entry) has_required = true;
    }
    if (!has_required) throw InvalidValueError("Invalid backup: " + required_entry + " not found in archive");

    for (zip_uint64_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const fs::path destination = (target / name).lexically_normal();
        // The checks above keep every name inside; this guards them.
        const fs::path inside = destination.lexically_relative(target.lexically_normal());
        if (inside.empty() || *inside.begin() == "..")
            throw InvalidValueError("Invalid backup: entry '" + name + "' climbs out of the data directory");
        if (name.back() == '/') {
            fs::create_directories(destination);
            continue;
        }
        fs::create_directories(destination.parent_path());
        unpack_entry(archive.get(), i, name, destination);
    }
}

}  // namespace quorvel
