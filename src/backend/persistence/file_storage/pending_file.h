#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/temp_file.h"
#include "domain/interfaces/i_file_storage_repository.h"

namespace quorvel {

// A file of the document tree written aside in the program's temporary folder, with a note
// beside it naming its place and hash. The note lets the next start finish a save that a crash
// interrupted between the document row's commit and the file's move into place.
class PendingFile : public IPendingFile {
public:
    // Throws std::runtime_error when the bytes or the note cannot be written.
    PendingFile(const std::filesystem::path& root, const std::string& relative_path, const FileContent& content);
    ~PendingFile() override;

    std::uint64_t size() const override { return size_; }
    const std::string& sha256() const override { return sha256_; }
    bool place() override;

private:
    std::filesystem::path target_;
    std::string relative_path_;
    std::unique_ptr<TempFile> staged_;
    std::filesystem::path note_;
    std::uint64_t size_ = 0;
    std::string sha256_;
};

// Moves a file into place over whatever is there; across file systems through a copy beside
// the target. Throws std::runtime_error on failure.
void move_into_place(const std::filesystem::path& from, const std::filesystem::path& target);

// Run at start-up on the program's temporary folder, before it is cleared: every noted file whose
// document row records its hash is moved into place; the others are left to be cleared.
void finish_interrupted_saves(const std::filesystem::path& temp_dir);

}  // namespace quorvel
