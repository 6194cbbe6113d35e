#pragma once

#include <string>
#include <vector>

namespace quorvel {

// Files under one base directory; every path is relative to it.
class IFileStorageRepository {
public:
    virtual ~IFileStorageRepository() = default;
    // Replaces the whole file or leaves the old one: never a half-written file. False on failure.
    virtual bool save_file(const std::string& relative_path, const std::string& content) = 0;
    // Throws FileReadError "File not found: <path>" when absent.
    virtual std::string read_file(const std::string& relative_path) = 0;
    virtual bool delete_file(const std::string& relative_path) = 0;
    virtual bool file_exists(const std::string& relative_path) = 0;
    // Names of the regular files directly in the directory.
    virtual std::vector<std::string> list_files(const std::string& relative_path) = 0;
};

}  // namespace quorvel
