/*
 * Builds endpoint answers. The static constructors fill in status, body and content type, and the
 * chained header and attachment calls append headers to the same Response. JSON bodies pass
 * through dump_json. A file answer leaves body empty and carries a path plus an object that is
 * kept alive until the sending ends.
 */
#include "api/rest/framework/response.h"

namespace quorvel::http {

std::string dump_json(const quorvel::json& value) {
    // Compact output with no indent. Invalid UTF-8 in strings is replaced with U+FFFD instead of
    // making dump throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string reason_phrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 422: return "Unprocessable Content";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

Response Response::json(const quorvel::json& value, int status) {
    Response r;
    r.status = status;
    r.body = dump_json(value);
    return r;
}

Response Response::no_content() {
    Response r;
    r.status = 204;
    // A 204 has no body, so the default JSON content type is cleared as well.
    r.content_type.clear();
    return r;
}

Response Response::bytes(std::string data, std::string content_type, int status) {
    Response r;
    r.status = status;
    r.body = std::move(data);
    r.content_type = std::move(content_type);
    return r;
}

Response Response::html(std::string page, int status) {
    return bytes(std::move(page), "text/html; charset=utf-8", status);
}

Response Response::text(std::string text, int status) {
    return bytes(std::move(text), "text/plain; charset=utf-8", status);
}

// The status stays at the default 200.
Response Response::file(std::filesystem::path path, std::string content_type, std::shared_ptr<const void> keep) {
    Response r;
    r.content_type = std::move(content_type);
    r.file_body = FileBody{std::move(path), std::move(keep)};
    return r;
}

Response Response::detail(int status, const quorvel::json& detail) {
    return json({{"detail", detail}}, status);
}

Response& Response::attachment(const std::string& filename) {
    std::string safe;
    // Quotes, backslashes and line breaks become underscores, so the name cannot close the quoted
    // string or split the header: a"b.csv gives a_b.csv.
    for (char c : filename) safe += (c == '"' || c == '\\' || c == '\r' || c == '\n') ? '_' : c;
    return header("Content-Disposition", "attachment; filename=\"" + safe + "\"");
}

Response& Response::header(std::string name, std::string value) {
    // Appended, not replaced, so a name given twice yields two header lines.
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

}  // namespace quorvel::http
