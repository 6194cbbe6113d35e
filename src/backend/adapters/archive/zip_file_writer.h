#pragma once

#include <filesystem>

#include "domain/interfaces/i_archive_writer.h"

typedef struct zip zip_t;

namespace quorvel {

// A ZIP file on disk, entries deflated at the given level (1: fastest); ZIP64 where sizes need it.
class ZipFileWriter : public IArchiveWriter {
public:
    // Creates (or truncates) the file. Throws std::runtime_error when it cannot.
    explicit ZipFileWriter(const std::filesystem::path& path, int compression_level = 1);
    ~ZipFileWriter() override;
    ZipFileWriter(const ZipFileWriter&) = delete;
    ZipFileWriter& operator=(const ZipFileWriter&) = delete;

    void add(const std::string& entry_name, const FileContent& content) override;
    void finish() override;

private:
    std::filesystem::path path_;
    zip_t* archive_ = nullptr;
    int level_;
};

}  // namespace quorvel
