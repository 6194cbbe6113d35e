/*
 * Holds either a borrowed string_view, or a path with its size taken at creation, and delivers the
 * bytes through read in pieces of at most 1 MiB in both cases.
 */
#include "common/file_content.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace quorvel {
namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

}  // namespace

FileContent FileContent::in_file(const std::filesystem::path& path) {
    std::error_code ec;
    // The size is fixed here. read later delivers whatever the file holds at that time.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("Cannot read file: " + path.string());
    FileContent content;
    content.path_ = path;
    content.size_ = size;
    return content;
}

void FileContent::read(const std::function<void(std::string_view)>& piece) const {
    if (!path_) {
        // In-memory bytes are sliced without copying, and empty content calls piece zero times.
        for (std::size_t at = 0; at < bytes_.size(); at += kPieceBytes) piece(bytes_.substr(at, kPieceBytes));
        return;
    }
    std::ifstream in(*path_, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read file: " + path_->string());
    std::vector<char> buffer(kPieceBytes);
    // The last short read sets eof and ends the loop, but its partial piece is still delivered.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0) piece(std::string_view(buffer.data(), got));
    }
    // bad() separates a real read error from the normal end of the file.
    if (in.bad()) throw std::runtime_error("Cannot read file: " + path_->string());
}

std::string FileContent::read_all() const {
    if (!path_) return std::string(bytes_);
    std::string out;
    // Reserving the recorded size avoids regrowth while the pieces are appended.
    out.reserve(size_);
    read([&](std::string_view piece) { out.append(piece); });
    return out;
}

}  // namespace quorvel
