#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// A file in the system's temporary directory holding the given bytes, removed when the object
// goes, on every path. Its name is unique and ends with "_" and the given name (separators
// replaced), so readers that look at the extension see the original one.
class TempFile {
public:
    TempFile(const std::string& name_suffix, const std::string& content);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quorvel
