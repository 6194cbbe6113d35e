#pragma once

#include <filesystem>

#include "domain/interfaces/i_file_storage_repository.h"

namespace quorvel {

// Files on the local disk under one base directory. Writes go to a file in the program's
// temporary folder that is renamed over the target, so a crash never leaves half a file behind.
class LocalFileStorageRepository : public IFileStorageRepository {
public:
    explicit LocalFileStorageRepository(std::filesystem::path base_dir);

    bool save_file(const std::string& relative_path, const std::string& content) override;
    std::unique_ptr<IPendingFile> prepare_file(const std::string& relative_path, const FileContent& content) override;
    std::string read_file(const std::string& relative_path) override;
    FileContent content_of(const std::string& relative_path) override;
    bool delete_file(const std::string& relative_path) override;
    bool file_exists(const std::string& relative_path) override;
    std::vector<std::string> list_files(const std::string& relative_path) override;

    const std::filesystem::path& base_dir() const { return base_dir_; }

private:
    // The absolute path, or an error when the relative path would leave the base directory.
    std::filesystem::path resolve(const std::string& relative_path) const;
    // The regular file a stored path names; FileReadError "File not found: ..." otherwise.
    std::filesystem::path existing_file(const std::string& relative_path) const;
    std::filesystem::path base_dir_;
};

}  // namespace quorvel
