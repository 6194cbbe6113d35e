#pragma once

#include <string>

#include <httplib.h>

#include "api/rest/framework/request_context.h"
#include "api/rest/framework/schema.h"
#include "api/rest/framework/uploaded_file.h"
#include "common/file_content.h"

namespace quorvel::http {

struct Upload {
    std::string filename;
    FileContent content;
};

// The one file of the form field "file", named "unnamed" when the upload gives no name; a form
// without it fails validation like a missing field.
inline Upload uploaded_file(const RequestContext& ctx) {
    const UploadedFile* part = ctx.raw().is_multipart_form_data() ? ctx.upload("file") : nullptr;
    if (!part) throw RequestValidationError({{"missing", json::array({"body", "file"}), "Field required", nullptr}});
    return {part->filename.empty() ? "unnamed" : part->filename, part->content()};
}

}  // namespace quorvel::http
