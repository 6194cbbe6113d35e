#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The bytes of a file to keep or read: either in memory, owned by the caller, or in a file on
// disk that is read a piece at a time so that large uploads never sit in memory whole.
class FileContent {
public:
    FileContent() = default;
    FileContent(std::string_view bytes) : bytes_(bytes) {}
    FileContent(const std::string& bytes) : bytes_(bytes) {}
    FileContent(const char* bytes) : bytes_(bytes) {}

    // The file's bytes as they are now. Throws std::runtime_error when it cannot be read.
    static FileContent in_file(const std::filesystem::path& path);

    bool on_disk() const { return path_.has_value(); }
    // Only for content on disk.
    const std::filesystem::path& path() const { return *path_; }
    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Hands the bytes to `piece` in order, in pieces of a bounded size.
    void read(const std::function<void(std::string_view)>& piece) const;
    // All bytes in one string; only for content known to be small.
    std::string read_all() const;

private:
    std::string_view bytes_;
    std::optional<std::filesystem::path> path_;
    std::uint64_t size_ = bytes_.size();
};

}  // namespace quorvel
