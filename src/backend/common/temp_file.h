#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/file_content.h"

namespace quorvel {

// The program's one folder for temporary files. At start-up the program names a folder under its
// base directory and clears it; until then (in-process tests, tools) it is the system's.
void set_temp_directory(const std::filesystem::path& dir);
std::filesystem::path temp_directory();

// A new file in the program's temporary folder, removed when the object goes, on every path.
// Its name is unique and ends with "_" and the given name (separators replaced), so readers that
// look at the extension see the original one.
class TempFile {
public:
    // An empty file, open for append().
    explicit TempFile(const std::string& name_suffix);
    // A closed file holding the content. Content already on disk in the same file system is
    // linked rather than copied.
    TempFile(const std::string& name_suffix, const FileContent& content);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Throws std::runtime_error when the bytes cannot be written.
    void append(std::string_view bytes);
    // Ends the writing; with sync, the bytes are on the disk when it returns.
    void close(bool sync = false);
    // The file has been moved away or must stay: it is no longer removed.
    void release() { path_.clear(); }

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t size() const { return size_; }

private:
    void create(const std::string& name_suffix);
    bool link_from(const std::filesystem::path& source, const std::string& name_suffix);

    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace quorvel
