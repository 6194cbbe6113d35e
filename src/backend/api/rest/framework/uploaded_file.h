#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/file_content.h"
#include "common/temp_file.h"

namespace quorvel::http {

// One part of a multipart/form-data upload. Its bytes went to a temporary file as they arrived
// and stay there until the request ends.
struct UploadedFile {
    std::string field;
    std::string filename;  // as the client sent it; "" when none
    std::string content_type;
    std::unique_ptr<TempFile> file;

    FileContent content() const { return FileContent::in_file(file->path()); }
};

using UploadedFiles = std::vector<UploadedFile>;

}  // namespace quorvel::http
