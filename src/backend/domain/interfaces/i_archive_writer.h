#pragma once

#include <string>

#include "common/file_content.h"

namespace quorvel {

// Packs files into one archive. Contents are read when the archive is finished: a file on disk
// must stay until then, bytes in memory must outlive the writer.
class IArchiveWriter {
public:
    virtual ~IArchiveWriter() = default;
    // `entry_name` uses "/" between folders. Throws std::runtime_error when it cannot be added.
    virtual void add(const std::string& entry_name, const FileContent& content) = 0;
    // Writes the archive out; throws std::runtime_error when that fails.
    virtual void finish() = 0;
};

}  // namespace quorvel
