/*
 * Turns each request handed over by the HTTP server library into an answer. install sends every
 * path of each method to one handler; handle calls dispatch, which checks host and origin, serves
 * the home page and static assets, then matches a route. run_route parses path, query and body
 * through the schema functions and answers 422 with every issue found. Otherwise it runs the
 * endpoint's handler, maps whatever it throws to a status, and ends the request context's session
 * as succeeded or failed. The constructor prepares storage directories and records whether the
 * static and template directories exist, which dispatch and home_page rely on.
 */
#include "api/rest/main/http_application.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "api/rest/framework/json_body.h"
#include "common/ascii.h"
#include "common/log.h"
#include "common/mime_types.h"
#include "config/settings.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/file_storage/temp_directory.h"

namespace fs = std::filesystem;

namespace quorvel::http {
namespace {

constexpr int kDevServerPort = 5173;

// A failing existence check counts as absent; create_directories then throws if it cannot create
// the directory.
void ensure_directory(const fs::path& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec)) return;
    fs::create_directories(dir);
    log::line("Created directory: " + dir.string());
}

// Reads the whole file into memory as binary; used for the index page and for static files. Throws
// when the file cannot be opened.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A file body goes out a piece at a time from the open file; the file and what keeps it alive
// are let go when the answer is done with, sent or not.
class OpenFileBody {
public:
    // The size is taken once with fstat on the open descriptor, so the length announced to the
    // library stays fixed. If fstat fails, the descriptor is closed by hand, because the
    // destructor does not run after a constructor throws.
    OpenFileBody(Response::FileBody body) : body_(std::move(body)) {
        fd_ = ::open(body_.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error("Cannot read " + body_.path.string() + ": " + std::strerror(errno));
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            ::close(fd_);
            throw std::runtime_error("Cannot read " + body_.path.string() + ": " + std::strerror(errno));
        }
        size_ = static_cast<std::size_t>(st.st_size);
    }
    ~OpenFileBody() { ::close(fd_); }
    OpenFileBody(const OpenFileBody&) = delete;
    OpenFileBody& operator=(const OpenFileBody&) = delete;

    std::size_t size() const { return size_; }

    // Reads at most 64 KiB per call at the given offset; pread leaves no shared file position, and
    // the library calls again for the rest. A read of zero or less (error, or a file that shrank)
    // returns false and ends the answer.
    bool send(std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        const ssize_t got = ::pread(fd_, buffer_, std::min(length, sizeof buffer_), static_cast<off_t>(offset));
        if (got <= 0) return false;
        return sink.write(buffer_, static_cast<std::size_t>(got));
    }

private:
    Response::FileBody body_;
    int fd_ = -1;
    std::size_t size_ = 0;
    // The buffer is a member, which makes each object about 64 KiB; send_file creates it on the
    // heap.
    char buffer_[1 << 16];
};

// The lambda holds the shared pointer, so the file stays open as long as the library keeps the
// provider. Opening errors throw before `res` is touched, and handle then turns them into a plain
// 500.
void send_file(httplib::Response& res, Response::FileBody body, const std::string& content_type) {
    auto file = std::make_shared<OpenFileBody>(std::move(body));
    res.set_content_provider(
        file->size(), content_type,
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return file->send(offset, length, sink);
        });
}

// Kinds the route's map does not name, other than these two, become 500.
int default_status(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NotFound: return 404;
        case ErrorKind::InvalidValue: return 400;
        default: return 500;
    }
}

// HttpError carries its own status and message and bypasses the map. Other kinds take the map's
// status, or the default; only 500s are logged, and internal_error_detail, when set, replaces
// their message. Example: NotFound with no map entry gives 404 with detail_prefix followed by the
// message.
Response map_app_error(const AppError& e, const ErrorMap& map) {
    int status;
    if (e.kind() == ErrorKind::Http) {
        status = static_cast<const HttpError&>(e).status();
        return Response::detail(status, e.what());
    }
    auto it = map.statuses.find(e.kind());
    status = it != map.statuses.end() ? it->second : default_status(e.kind());
    if (status == 500 && !map.log_prefix.empty()) log::error(map.log_prefix + e.what());
    if (status == 500 && map.internal_error_detail) return Response::detail(500, *map.internal_error_detail);
    return Response::detail(status, map.detail_prefix + e.what());
}

// A multipart body is parsed into parts and leaves `body` empty; its length still tells.
bool carries_body(const httplib::Request& req) {
    // Transfer-Encoding counts as a body even when none was read. A Content-Length of "", "0" or
    // "000" counts as none, while "10" counts.
    if (!req.body.empty() || !req.files.empty() || req.has_header("Transfer-Encoding")) return true;
    const std::string length = req.get_header_value("Content-Length");
    return length.find_first_not_of("0") != std::string::npos;
}

// Only declared query fields are read; other parameters are ignored. An Array field gathers every
// repeat of the name, so ?tag=a&tag=b gives ["a","b"] checked item by item. Other fields take the
// first value only.
json parse_query(const Route& route, const httplib::Request& req, std::vector<ValidationIssue>& issues) {
    json out = json::object();
    for (const auto& field : route.options.query) {
        const json loc = json::array({"query", field.name});
        const auto count = req.get_param_value_count(field.name);
        if (count == 0) {
            // A missing query parameter's issue shows null as its input, unlike a missing body
            // field.
            if (field.required) issues.push_back({"missing", loc, "Field required", nullptr});
            else out[field.name] = field.default_value;
            continue;
        }
        if (field.type == FieldType::Array) {
            json values = json::array();
            for (size_t i = 0; i < count; ++i) values.push_back(req.get_param_value(field.name, i));
            out[field.name] = validate_value(field, values, loc, issues);
        } else {
            out[field.name] = coerce_text(field, req.get_param_value(field.name), loc, issues);
        }
    }
    return out;
}

// Each non-literal segment becomes a bare Field holding only its name and type. Path text is never
// null, so `required` and `nullable` play no part. signed_int lets an integer segment start with
// one minus sign.
json parse_path(const Route& route, const RouteMatch& match, std::vector<ValidationIssue>& issues) {
    json out = json::object();
    for (const auto& seg : route.segments) {
        if (seg.kind == PathSegment::Kind::Literal) continue;
        Field f;
        f.name = seg.text;
        f.type = seg.type;
        out[seg.text] =
            coerce_path_text(f, match.params.at(seg.text), json::array({"path", seg.text}), issues, seg.signed_int);
    }
    return out;
}

// A route without a body schema yields null. An empty body either reports a missing body or is
// validated as {}, which fills defaults and reports required body fields as missing. JSON that is
// not an object, such as [1,2], gives model_attributes_type.
json parse_body(const Route& route, const httplib::Request& req, std::vector<ValidationIssue>& issues) {
    if (!route.options.body) return nullptr;
    if (req.body.empty()) {
        if (route.options.body_required) {
            issues.push_back({"missing", json::array({"body"}), "Field required", nullptr});
            return nullptr;
        }
        return route.options.body->validate(json::object(), json::array({"body"}), issues);
    }
    std::optional<json> parsed = parse_json_body(req.body, issues);
    if (!parsed) return nullptr;
    if (!parsed->is_object()) {
        issues.push_back({"model_attributes_type", json::array({"body"}),
                          "Input should be a valid dictionary or object to extract fields from", issue_input(*parsed)});
        return nullptr;
    }
    return route.options.body->validate(*parsed, json::array({"body"}), issues);
}

}  // namespace

// Either the --dev argument anywhere in `args` or the setting turns development mode on.
bool dev_mode_requested(const std::vector<std::string>& args) {
    if (std::find(args.begin(), args.end(), "--dev") != args.end()) return true;
    return settings().dev_mode_env;
}

// Missing static or template directories are only logged, not fatal. The two flags later decide
// whether /assets/ is served here and whether the home page can be built.
HttpApplication::HttpApplication(BaseConfig config, bool dev_mode)
    : config_(std::move(config)), dev_mode_(dev_mode) {
    log::line("Initializing application...");
    ensure_directory(config_.storage.base_dir);
    ensure_directory(config_.storage.data_dir);
    ensure_directory(config_.storage.temp_dir);
    prepare_temp_directory(config_.storage.temp_dir, config_.storage.data_dir);

    std::error_code ec;
    if (fs::is_directory(config_.static_files.static_path, ec)) {
        static_mounted_ = true;
        log::line("Mounted static files from: " + config_.static_files.static_path);
    } else {
        log::line("Warning: Static path not found: " + config_.static_files.static_path);
    }
    if (fs::is_directory(config_.static_files.templates_path, ec)) {
        page_available_ = true;
        log::line("Configured templates from: " + config_.static_files.templates_path);
    } else {
        log::line("Warning: Templates path not found: " + config_.static_files.templates_path);
    }
    log::line("Application initialized successfully");
}

// Actions run in the order they were added. An exception stops the remaining ones and reaches the
// caller.
void HttpApplication::run_startup() {
    for (auto& action : startup_) action();
}

// Every path of each method goes to one handler, and routing is done by router_, not by the
// library.
void HttpApplication::install(httplib::Server& server) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    auto with_body = [this](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) { handle_with_body(req, res, reader); };
    const std::string any = "(.*)";
    server.Get(any, handler);
    server.Post(any, with_body);
    server.Put(any, with_body);
    server.Patch(any, with_body);
    server.Delete(any, with_body);
    server.Options(any, handler);
    // A declared length above every endpoint's limit is refused before any byte is read; the
    // endpoint's own limit is held while the body is read.
    std::uint64_t largest = settings().max_upload_bytes;
    // The library's limit is the largest of the global upload limit and every route's own limit,
    // so a route allowing more is not refused early. Routes added after install are not counted.
    for (const auto& route : router_.routes())
        if (route.options.max_body_bytes) largest = std::max(largest, *route.options.max_body_bytes);
    server.set_payload_max_length(static_cast<size_t>(largest));
    // Exceptions that escape the handler become a plain-text 500 carrying their message, or a
    // generic text when they are not std::exception.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "Internal Server Error";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        res.status = 500;
        res.set_content(what, "text/plain; charset=utf-8");
    });
    // The server library refuses some requests by itself (request line or a header too long,
    // a malformed request, a bad range) with an empty answer: give those our detail form.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& res) {
            // Only empty answers get a body; one that already has a body or a content provider is
            // left as it is.
            if (!res.body.empty() || res.content_provider_) return httplib::Server::HandlerResponse::Unhandled;
            res.set_content(dump_json({{"detail", reason_phrase(res.status)}}), "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
}

// `uploads` is passed through to the route's context. A file body takes precedence over
// `out.body`. If the file cannot be opened, the answer becomes a plain-text 500 instead, since no
// provider was set.
void HttpApplication::handle(const httplib::Request& req, httplib::Response& res, const UploadedFiles* uploads) {
    Response out;
    try {
        out = dispatch(req, uploads);
    } catch (const std::exception& e) {
        // Failures outside an endpoint's own handling: a short plain-text 500.
        out = Response::text(e.what(), 500);
    }
    if (out.file_body) {
        try {
            send_file(res, std::move(*out.file_body), out.content_type);
        } catch (const std::exception& e) {
            out = Response::text(e.what(), 500);
        }
    }
    res.status = out.status;
    for (auto& [name, value] : out.headers) res.set_header(name, value);
    // With a provider the body streams from the file; status and headers are already set above.
    if (res.content_provider_) return;
    // 204 and 304 answers get no body and no Content-Type. The old Content-Type is erased first so
    // that set_header does not leave two of them.
    if (out.status != 204 && out.status != 304) {
        // What set_content does, but the body is moved in: a list answer is half a megabyte.
        res.body = std::move(out.body);
        res.headers.erase("Content-Type");
        res.set_header("Content-Type", out.content_type);
    }
}

bool HttpApplication::cross_site_allowed(const httplib::Request& req) const {
    const std::string port = std::to_string(port_.load());
    const std::string host = req.get_header_value("Host");
    if (host != "127.0.0.1:" + port && host != "localhost:" + port) return false;
    if (req.method == "GET" || req.method == "HEAD") return true;
    const std::string origin = req.get_header_value("Origin");
    const std::string dev = std::to_string(kDevServerPort);
    const bool dev_origin = dev_mode_ && (origin == "http://localhost:" + dev || origin == "http://127.0.0.1:" + dev);
    // Browsers say where a request comes from even when they leave Origin out; another site,
    // or another port of this machine, must not write. The development server is our own page.
    const std::string fetch_site = ascii_lower(req.get_header_value("Sec-Fetch-Site"));
    if (fetch_site == "cross-site") return false;
    if (fetch_site == "same-site" && !dev_origin) return false;
    // Without Origin, and not marked cross-site, a write is allowed. With one, it must be our own
    // host and port, or the development origin.
    if (!req.has_header("Origin")) return true;
    return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port || dev_origin;
}

Response HttpApplication::dispatch(const httplib::Request& req, const UploadedFiles* uploads) {
    // A local server is reachable from any page the user visits, and by DNS rebinding:
    // only our own host name and our own pages may talk to it.
    if (!cross_site_allowed(req)) return Response::detail(403, "Forbidden");

    const bool is_get = req.method == "GET" || req.method == "HEAD";
    // The home page and assets answer only GET and HEAD. Assets are served here only when the
    // static directory existed at start-up; otherwise /assets/ paths go to the router.
    if (req.path == "/") {
        if (!is_get) return Response::detail(405, "Method Not Allowed").header("Allow", "GET");
        return home_page();
    }
    const std::string assets_prefix = "/assets/";
    if (static_mounted_ && req.path.rfind(assets_prefix, 0) == 0) {
        if (!is_get) return Response::detail(405, "Method Not Allowed").header("Allow", "GET, HEAD");
        return static_file(req.path.substr(assets_prefix.size()));
    }

    RouteMatch match;
    std::vector<std::string> allowed;
    switch (router_.match(req.method, req.path, match, &allowed)) {
        case Router::Outcome::NotFound:
            return Response::detail(404, "Not Found");
        case Router::Outcome::MethodNotAllowed: {
            std::string allow;
            // Joins the allowed methods into a header value such as "GET, POST".
            for (const auto& m : allowed) allow += (allow.empty() ? "" : ", ") + m;
            return Response::detail(405, "Method Not Allowed").header("Allow", allow);
        }
        case Router::Outcome::Found:
            break;
    }
    return run_route(match, req, uploads);
}

Response HttpApplication::run_route(const RouteMatch& match, const httplib::Request& req,
                                    const UploadedFiles* uploads) {
    const Route& route = *match.route;
    // JSON endpoints read JSON only: form and text bodies are what a page of another site may
    // send without the browser asking first.
    if (route.options.body && carries_body(req) && !is_json_media_type(req.get_header_value("Content-Type")))
        return Response::detail(415, "Unsupported Media Type: the body must be application/json");
    std::vector<ValidationIssue> issues;
    // All three are parsed even after an earlier one fails, so that the 422 lists every issue, in
    // the order path, query, body.
    json path = parse_path(route, match, issues);
    json query = parse_query(route, req, issues);
    json body = parse_body(route, req, issues);
    if (!issues.empty()) {
        json detail = json::array();
        for (const auto& issue : issues) detail.push_back(issue.to_json());
        return Response::detail(422, detail);
    }

    RequestContext ctx(req, std::move(path), std::move(query), std::move(body));
    ctx.set_uploads(uploads);
    // finish_session(true) runs only when the handler returns normally; every caught failure
    // finishes it with false. The first matching catch clause wins, so the specific database
    // errors must stay above AppError and std::exception.
    try {
        Response response = route.handler(ctx);
        ctx.finish_session(true);
        return response;
    } catch (const db::DatabaseSwitchInProgressError& e) {
        ctx.finish_session(false);
        return Response::detail(503, e.what());
    } catch (const db::NoActiveDatabaseError&) {
        ctx.finish_session(false);
        throw;  // outside the endpoint's own handling: plain-text 500
    } catch (const AppError& e) {
        ctx.finish_session(false);
        return map_app_error(e, route.options.errors);
    } catch (const RequestValidationError& e) {
        ctx.finish_session(false);
        json detail = json::array();
        for (const auto& issue : e.issues()) detail.push_back(issue.to_json());
        return Response::detail(422, detail);
    } catch (const std::exception& e) {
        // Any other exception is logged only when the map has a log prefix. internal_error_detail,
        // when set, hides the exception's text from the client.
        ctx.finish_session(false);
        const auto& map = route.options.errors;
        if (!map.log_prefix.empty()) log::error(map.log_prefix + e.what());
        return Response::detail(500, map.internal_error_detail ? *map.internal_error_detail
                                                              : map.detail_prefix + e.what());
    }
}

Response HttpApplication::home_page() const {
    // In development mode the page sends the browser to the same host name on port 5173, keeping
    // the path and query.
    if (dev_mode_) {
        return Response::html(
            "<!DOCTYPE html><html><head><script>window.location.replace('http://' + "
            "window.location.hostname + ':" +
            std::to_string(kDevServerPort) +
            "' + window.location.pathname + window.location.search);</script></head><body></body></html>");
    }
    if (!page_available_) {
        return Response::html(
            "<html><body><h1>Error: React build not found</h1>"
            "<p>Please build the React app first:</p>"
            "<pre>cd src/web/html/react &amp;&amp; npm install &amp;&amp; npm run build</pre>"
            "</body></html>",
            500);
    }
    // index.html is read from disk on every request, so a rebuilt page shows without a restart; a
    // missing file gives 404.
    const fs::path index = fs::path(config_.static_files.templates_path) / "index.html";
    std::error_code ec;
    if (!fs::is_regular_file(index, ec)) return Response::detail(404, "Not Found");
    return Response::html(read_file(index));
}

Response HttpApplication::static_file(const std::string& rel_path) const {
    const fs::path root = fs::weakly_canonical(config_.static_files.static_path);
    const fs::path rel(rel_path);
    // Rejects any ".." part, absolute parts and NUL bytes before touching the disk. For example,
    // "js/../../x" gives 404 here.
    for (const auto& part : rel) {
        if (part == ".." || part.is_absolute() || rel_path.find('\0') != std::string::npos)
            return Response::detail(404, "Not Found");
    }
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) return Response::detail(404, "Not Found");
    // Canonicalising resolves symbolic links, so comparing components checks that the real file
    // lies under the static root; a link pointing outside fails here. An empty path resolves to
    // the root itself and fails the regular-file test.
    const auto [root_end, _] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (root_end != root.end() || !fs::is_regular_file(full, ec)) return Response::detail(404, "Not Found");
    const std::string type = guess_mime_type(full.filename().string()).value_or("application/octet-stream");
    // Text-like types get "; charset=utf-8" added; an unknown extension is sent as
    // application/octet-stream.
    const bool textual = type.rfind("text/", 0) == 0 || type == "application/javascript" ||
                         type == "application/json" || type == "image/svg+xml";
    return Response::bytes(read_file(full), textual ? type + "; charset=utf-8" : type);
}

}  // namespace quorvel::http
