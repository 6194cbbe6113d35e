#pragma once

#include <string>
#include <utility>

#include "api/rest/framework/content_disposition.h"
#include "api/rest/framework/response.h"
#include "domain/models/document/document.h"

namespace quorvel::http {

// A stored document as a download under its own name and content type; shown in the browser
// instead when `in_place`.
inline Response document_download(std::pair<Document, std::string> found, bool in_place = false) {
    auto& [doc, content] = found;
    Response r = Response::bytes(std::move(content), doc.mime_type);
    r.header("Content-Disposition", in_place ? inline_disposition(doc.filename) : attachment_disposition(doc.filename));
    return r;
}

}  // namespace quorvel::http
