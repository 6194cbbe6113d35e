/*
 * Creates temporary files with unique names in one configurable folder, writes them through a raw
 * file descriptor and deletes them when their object is destroyed. set_temp_directory and
 * temp_directory share one mutex for the folder. Each name is quorvel_, sixteen hex digits, an
 * underscore and the cleaned suffix. A file is either created empty and then filled with append()
 * and close(), or, for content already on disk, hard-linked to that content when possible and
 * copied otherwise. release() keeps the file from being removed.
 */
#include "common/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>

namespace quorvel {
namespace {

std::mutex dir_mutex;
std::filesystem::path& configured_dir() {
    static std::filesystem::path dir;
    return dir;
}

// Only the last path component of an outside name, with nothing that could leave the directory.
std::string safe_suffix(const std::string& name) {
    std::string out;
    // Separators and NUL become underscores, so ../a/b.pdf gives .._a_b.pdf: one name that stays
    // inside the folder.
    for (char c : name) out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    // Longer names keep their last 120 characters, so the extension survives.
    if (out.size() > 120) out = out.substr(out.size() - 120);
    return out;
}

std::string random_token() {
    static std::atomic<unsigned long long> counter{0};
    std::random_device rd;
    // Two random_device draws are mixed with a process-wide counter and written as 16 hex digits.
    const unsigned long long value = (static_cast<unsigned long long>(rd()) << 32) ^ rd() ^ (++counter);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", value);
    return buf;
}

std::filesystem::path candidate_path(const std::string& name_suffix) {
    return temp_directory() / ("quorvel_" + random_token() + "_" + safe_suffix(name_suffix));
}

}  // namespace

void set_temp_directory(const std::filesystem::path& dir) {
    std::lock_guard lock(dir_mutex);
    configured_dir() = dir;
}

std::filesystem::path temp_directory() {
    {
        std::lock_guard lock(dir_mutex);
        // The path is returned by copy while the lock is held. An empty path means none was set.
        if (!configured_dir().empty()) return configured_dir();
    }
    return std::filesystem::temp_directory_path();
}

TempFile::TempFile(const std::string& name_suffix) { create(name_suffix); }

TempFile::TempFile(const std::string& name_suffix, const FileContent& content) {
    // A linked file has no open descriptor and is already complete.
    if (content.on_disk() && link_from(content.path(), name_suffix)) return;
    create(name_suffix);
    try {
        content.read([this](std::string_view piece) { append(piece); });
        close();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        throw;
    }
}

void TempFile::create(const std::string& name_suffix) {
    // Up to 16 names are tried, and only a name clash moves on to the next one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto candidate = candidate_path(name_suffix);
        // O_EXCL: never reuse or follow someone else's file.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Any failure other than a clash, such as a missing folder or no permission, ends in an
        // exception carrying the system's reason.
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw std::runtime_error("Cannot create temporary file: " + std::string(std::strerror(errno)));
        }
        path_ = candidate;
        fd_ = fd;
        return;
    }
    throw std::runtime_error("Cannot create temporary file");
}

bool TempFile::link_from(const std::filesystem::path& source, const std::string& name_suffix) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto candidate = candidate_path(name_suffix);
        if (::link(source.c_str(), candidate.c_str()) == 0) {
            path_ = candidate;
            std::error_code ec;
            // The size is taken from the linked file, because no bytes pass through append().
            size_ = std::filesystem::file_size(path_, ec);
            return true;
        }
        if (errno != EEXIST) return false;  // another file system, or links not allowed: copy
    }
    return false;
}

TempFile::~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    std::error_code ec;
    // Errors are dropped so the destructor never throws. After release() the path is empty and the
    // file stays.
    if (!path_.empty()) std::filesystem::remove(path_, ec);
}

void TempFile::append(std::string_view bytes) {
    if (fd_ < 0) throw std::runtime_error("Temporary file is closed");
    size_t written = 0;
    // write() may take fewer bytes than asked or be interrupted by a signal, so it is called again
    // until every byte is written.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("Cannot write temporary file: " + std::string(std::strerror(errno)));
        }
        written += static_cast<size_t>(n);
    }
    size_ += bytes.size();
}

void TempFile::close(bool sync) {
    if (fd_ < 0) return;
    // Without sync this is only a close. With sync, a failed fsync is kept and reported.
    const bool synced = !sync || ::fsync(fd_) == 0;
    // errno is read before ::close, which could change it.
    const std::string reason = synced ? std::string() : std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    // The descriptor is closed even when fsync failed, so a second close() does nothing.
    if (!synced) throw std::runtime_error("Cannot write temporary file: " + reason);
}

}  // namespace quorvel
