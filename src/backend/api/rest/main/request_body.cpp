// Reading request bodies: in pieces, never past the size limit, form uploads straight to
// temporary files so that a large upload costs disk, not memory.
#include <httplib.h>

#include "api/rest/main/http_application.h"
#include "common/log.h"
#include "config/settings.h"

namespace quorvel::http {
namespace {

enum class Outcome { Read, TooLarge, Malformed, Failed };

std::string limit_text(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

void answer(httplib::Response& res, const Response& out) {
    res.status = out.status;
    for (const auto& [name, value] : out.headers) res.set_header(name, value);
    res.set_content(out.body, out.content_type);
}

// Past the limit the rest of a body is still read and dropped, up to this much more, so that a
// client that sends before it reads (chunked uploads) gets the 413 instead of a reset connection.
constexpr std::uint64_t kDrainPastLimit = std::uint64_t{1} << 20;

// Keeps reading while the body is within the limit or still being drained past it.
bool within(std::uint64_t received, std::uint64_t limit, bool& over_limit) {
    if (received <= limit) return true;
    over_limit = true;
    return received - limit <= kDrainPastLimit;
}

// Where httplib stopped reading, and why.
Outcome failure(const httplib::Response& res, bool over_limit, const std::string& error) {
    if (over_limit || res.status == 413) return Outcome::TooLarge;
    return error.empty() ? Outcome::Malformed : Outcome::Failed;
}

}  // namespace

const Route* HttpApplication::body_route(const httplib::Request& req) const {
    if (!cross_site_allowed(req)) return nullptr;
    RouteMatch match;
    return router_.match(req.method, req.path, match) == Router::Outcome::Found ? match.route : nullptr;
}

void HttpApplication::handle_with_body(const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) {
    const Route* route = body_route(req);
    const std::uint64_t limit = route != nullptr && route->options.max_body_bytes ? *route->options.max_body_bytes
                                                                                 : settings().max_upload_bytes;
    std::uint64_t received = 0;
    bool over_limit = false;
    std::string error;
    std::string text;
    UploadedFiles uploads;
    Outcome outcome = Outcome::Read;

    if (req.is_multipart_form_data()) {
        // Parts that no endpoint takes are counted against the limit and dropped.
        const bool keep = route != nullptr && !route->options.multipart.empty();
        const bool read = reader(
            [&](const httplib::MultipartFormData& part) {
                if (over_limit) return true;
                try {
                    UploadedFile upload{part.name, part.filename, part.content_type, nullptr};
                    if (keep) upload.file = std::make_unique<TempFile>(part.filename.empty() ? part.name : part.filename);
                    uploads.push_back(std::move(upload));
                    return true;
                } catch (const std::exception& e) {
                    error = e.what();
                    return false;
                }
            },
            [&](const char* data, size_t length) {
                received += length;
                if (!within(received, limit, over_limit)) return false;
                if (over_limit) return true;
                try {
                    if (keep && !uploads.empty()) uploads.back().file->append(std::string_view(data, length));
                    return true;
                } catch (const std::exception& e) {
                    error = e.what();
                    return false;
                }
            });
        try {
            for (auto& upload : uploads)
                if (upload.file) upload.file->close();
        } catch (const std::exception& e) {
            if (read) error = e.what();
        }
        if (!read || !error.empty() || over_limit) outcome = failure(res, over_limit, error);
    } else {
        if (req.has_header("Content-Length")) {
            const auto declared = req.get_header_value<uint64_t>("Content-Length");
            if (declared <= limit) text.reserve(static_cast<size_t>(declared));
        }
        const bool read = reader([&](const char* data, size_t length) {
            received += length;
            if (!within(received, limit, over_limit)) return false;
            if (!over_limit) text.append(data, length);
            return true;
        });
        if (!read || over_limit) outcome = failure(res, over_limit, error);
    }

    switch (outcome) {
        case Outcome::Read:
            break;
        case Outcome::TooLarge:
            return answer(res, Response::detail(413, "Request body too large (limit: " + limit_text(limit) + ")"));
        case Outcome::Malformed:
            return answer(res, Response::detail(400, "Malformed request body"));
        case Outcome::Failed:
            log::error("Could not keep an upload: " + error);
            return answer(res, Response::detail(500, "Could not keep the upload: " + error));
    }

    httplib::Request with_body = req;
    with_body.body = std::move(text);
    handle(with_body, res, &uploads);
}

}  // namespace quorvel::http
