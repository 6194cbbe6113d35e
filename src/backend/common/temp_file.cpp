#include "common/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

namespace quorvel {
namespace {

// Only the last path component of an outside name, with nothing that could leave the directory.
std::string safe_suffix(const std::string& name) {
    std::string out;
    for (char c : name) out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    if (out.size() > 120) out = out.substr(out.size() - 120);
    return out;
}

std::string random_token() {
    static std::atomic<unsigned long long> counter{0};
    std::random_device rd;
    const unsigned long long value = (static_cast<unsigned long long>(rd()) << 32) ^ rd() ^ (++counter);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", value);
    return buf;
}

}  // namespace

TempFile::TempFile(const std::string& name_suffix, const std::string& content) {
    const auto dir = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto candidate = dir / ("quorvel_" + random_token() + "_" + safe_suffix(name_suffix));
        // O_EXCL: never reuse or follow someone else's file.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw std::runtime_error("Cannot create temporary file: " + std::string(std::strerror(errno)));
        }
        path_ = candidate;
        size_t written = 0;
        while (written < content.size()) {
            const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                const std::string reason = std::strerror(errno);
                ::close(fd);
                std::error_code ec;
                std::filesystem::remove(path_, ec);
                throw std::runtime_error("Cannot write temporary file: " + reason);
            }
            written += static_cast<size_t>(n);
        }
        ::close(fd);
        return;
    }
    throw std::runtime_error("Cannot create temporary file");
}

TempFile::~TempFile() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove(path_, ec);
}

}  // namespace quorvel
