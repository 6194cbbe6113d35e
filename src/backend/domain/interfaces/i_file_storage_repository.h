#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/file_content.h"

namespace quorvel {

// A file written aside for its place in the storage: its bytes are safe on disk, and whatever
// file is at that place stays untouched until place(). Dropped unless placed.
class IPendingFile {
public:
    virtual ~IPendingFile() = default;
    virtual std::uint64_t size() const = 0;
    // Lowercase hexadecimal SHA-256 of the bytes.
    virtual const std::string& sha256() const = 0;
    // Puts the file at its place, replacing what was there. False on failure (logged).
    virtual bool place() = 0;
};

// Files under one base directory; every path is relative to it.
class IFileStorageRepository {
public:
    virtual ~IFileStorageRepository() = default;
    // Replaces the whole file or leaves the old one: never a half-written file. False on failure.
    virtual bool save_file(const std::string& relative_path, const std::string& content) = 0;
    // Writes the content aside, to be placed once the row that describes it is saved. Should the
    // program stop in between, its next start places the file if the document row at that path
    // records the file's hash by then, and drops it otherwise. Null on failure (logged).
    virtual std::unique_ptr<IPendingFile> prepare_file(const std::string& relative_path, const FileContent& content) = 0;
    // Throws FileReadError "File not found: <path>" when absent.
    virtual std::string read_file(const std::string& relative_path) = 0;
    // The stored file as content read from disk in pieces; the same error when absent.
    virtual FileContent content_of(const std::string& relative_path) = 0;
    virtual bool delete_file(const std::string& relative_path) = 0;
    virtual bool file_exists(const std::string& relative_path) = 0;
    // Names of the regular files directly in the directory.
    virtual std::vector<std::string> list_files(const std::string& relative_path) = 0;
};

}  // namespace quorvel
