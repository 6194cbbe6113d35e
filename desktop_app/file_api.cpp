/*
 * Carries out file operations that page script asks of the desktop window. call takes an operation
 * name and a JSON argument list, given by name or by position, and dispatches it to one of five
 * operations. The dialog savers turn a JSON byte array into bytes, ask the save dialog for a path
 * starting in Downloads and write the file. The fetch savers first get the bytes over HTTP from
 * the local server or an absolute URL, then ask for a path and write through fetch_then_save.
 * Errors inside an operation are logged and answered with null or false; only argument errors and
 * unknown operations throw out of call.
 */
#include "desktop_app/file_api.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "adapters/http/http_client.h"
#include "common/log.h"

namespace quorvel::desktop {
namespace {

namespace fs = std::filesystem;

// Filter names given to the save dialog with their patterns.
constexpr const char* kPdfFilter = "PDF Files (*.pdf)";
constexpr const char* kZipFilter = "ZIP Files (*.zip)";

// Page script sends the bytes as an array of numbers 0-255.
std::string bytes_of(const json& data) {
    // Example: [37, 80, 68, 70] gives four bytes, while 256, -1, 1.5 or a string throws. An empty
    // array gives an empty string.
    if (!data.is_array()) throw std::invalid_argument("data must be an array of byte values");
    std::string bytes;
    bytes.reserve(data.size());
    for (const auto& value : data) {
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 255)
            throw std::invalid_argument("data must hold byte values 0-255");
        // Values 128-255 are stored as that byte; for example, 200 becomes 0xC8.
        bytes.push_back(static_cast<char>(value.get<int>()));
    }
    return bytes;
}

void write_file(const fs::path& path, const std::string& bytes) {
    // trunc replaces any existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot open " + path.string() + " for writing");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after close, so a failure while flushing is also reported.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// One argument by name (object) or position (array); a missing one reads as null.
const json& argument(const json& args, const char* name, size_t position) {
    // Static, so the returned reference stays valid after the call.
    static const json null_value;
    if (args.is_object()) {
        auto it = args.find(name);
        return it == args.end() ? null_value : *it;
    }
    // Any other args (null, a scalar or a short array) read as missing.
    if (args.is_array() && position < args.size()) return args[position];
    return null_value;
}

std::string text_argument(const json& args, const char* name, size_t position) {
    const json& value = argument(args, name, position);
    // A missing argument is null here, so it fails with the same message as one of the wrong type.
    if (!value.is_string()) throw std::invalid_argument(std::string(name) + " must be text");
    return value.get<std::string>();
}

}  // namespace

// Compares the path's last characters to extension without regard to case: "Report.PDF" is kept,
// "report" becomes "report.pdf" and "a.pdf.txt" becomes "a.pdf.txt.pdf". Only the path's tail is
// lowered, so extension must be given in lower case.
fs::path with_extension_ensured(const fs::path& path, const std::string& extension) {
    std::string text = path.string();
    if (text.size() >= extension.size()) {
        std::string tail = text.substr(text.size() - extension.size());
        for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == extension) return path;
    }
    return fs::path(text + extension);
}

fs::path downloads_folder() {
    const char* home = std::getenv("HOME");
    // If HOME is unset or empty, the current directory is used instead.
    return fs::path(home != nullptr && *home != '\0' ? home : ".") / "Downloads";
}

FileAPI::FileAPI(int port, SaveDialog& dialog, UrlOpener opener)
    : port_(port), dialog_(dialog), opener_(std::move(opener)) {}

// Each text argument is read before the operation's own try, so a missing or non-text filename or
// URL throws invalid_argument out of call. Data arguments are passed on as found and checked
// inside the operation.
json FileAPI::call(const std::string& operation, const json& args) {
    if (operation == "save_file_dialog")
        return save_file_dialog(text_argument(args, "filename", 0), argument(args, "data", 1));
    if (operation == "save_pdf_dialog")
        return save_pdf_dialog(text_argument(args, "filename", 0), argument(args, "data", 1));
    if (operation == "save_pdf_file")
        return save_pdf_file(text_argument(args, "filename", 0), text_argument(args, "pdf_url", 1));
    if (operation == "save_zip_file")
        return save_zip_file(text_argument(args, "filename", 0), text_argument(args, "zip_url", 1),
                             argument(args, "archive_data", 2));
    if (operation == "open_url") return open_url(text_argument(args, "url", 0));
    throw std::invalid_argument("Unknown operation: " + operation);
}

std::optional<fs::path> FileAPI::ask(const std::string& filename, const char* filter_name, const char* filter_pattern) {
    // The dialog opens in Downloads with filename suggested; a null filter becomes empty text.
    SaveDialogRequest request{downloads_folder(), filename, filter_name ? filter_name : "",
                              filter_pattern ? filter_pattern : ""};
    return dialog_.choose(request);
}

std::string FileAPI::absolute_url(const std::string& url) const {
    if (url.find("://") != std::string::npos) return url;
    return "http://127.0.0.1:" + std::to_string(port_) + (url.empty() || url[0] != '/' ? "/" : "") + url;
}

json FileAPI::save_file_dialog(const std::string& filename, const json& data) {
    try {
        // The bytes are checked before the dialog opens, so bad data never prompts the user.
        const std::string bytes = bytes_of(data);
        auto path = ask(filename, nullptr, nullptr);
        // Cancelling returns null, the same as a failure; the path is written as chosen, with no
        // extension added.
        if (!path) return nullptr;
        write_file(*path, bytes);
        return path->string();
    } catch (const std::exception& e) {
        log::line(std::string("Save file error: ") + e.what());
        return nullptr;
    }
}

json FileAPI::save_pdf_dialog(const std::string& filename, const json& data) {
    try {
        const std::string bytes = bytes_of(data);
        auto path = ask(filename, kPdfFilter, "*.pdf");
        if (!path) return nullptr;
        const fs::path target = with_extension_ensured(*path, ".pdf");
        write_file(target, bytes);
        return target.string();
    } catch (const std::exception& e) {
        log::line(std::string("Save PDF error: ") + e.what());
        return nullptr;
    }
}

// What differs between the two fetch-then-save operations.
struct FileAPI::FetchedKind {
    const char* label;         // "PDF", "ZIP": in the log lines
    const char* filter_name;
    const char* filter_pattern;
    const char* extension;
    bool log_failed_body;      // a refused archive request's answer explains why
};

bool FileAPI::fetch_then_save(const std::string& filename, const net::HttpRequest& request, const FetchedKind& kind) {
    const auto outcome = net::perform(request);
    // A transport failure throws and is logged by the caller; a reply other than 200 returns false
    // before any dialog is shown.
    if (const auto* failure = std::get_if<net::HttpFailure>(&outcome)) throw std::runtime_error(failure->message);
    const auto& reply = std::get<net::HttpReply>(outcome);
    const std::string label = kind.label;
    if (reply.status != 200) {
        log::line("Failed to fetch " + label + ": HTTP " + std::to_string(reply.status));
        if (kind.log_failed_body) log::line("Response: " + reply.body);
        return false;
    }
    log::line(label + " fetched successfully, size: " + std::to_string(reply.body.size()) + " bytes");
    // The dialog opens only after the download has succeeded, and the body is written as received.
    auto path = ask(filename, kind.filter_name, kind.filter_pattern);
    log::line("User selected file path: " + (path ? path->string() : std::string("None")));
    if (!path) {
        log::line("User cancelled the save dialog");
        return false;
    }
    const fs::path target = with_extension_ensured(*path, kind.extension);
    write_file(target, reply.body);
    log::line(label + " saved successfully to: " + target.string());
    return true;
}

bool FileAPI::save_pdf_file(const std::string& filename, const std::string& pdf_url) {
    try {
        const std::string url = absolute_url(pdf_url);
        log::line("Fetching PDF from: " + url);
        net::HttpRequest request{.method = "GET", .url = url};
        // A GET with a two-minute limit; the POST in save_zip_file gets ten minutes.
        request.timeout = std::chrono::minutes(2);
        return fetch_then_save(filename, request, {"PDF", kPdfFilter, "*.pdf", ".pdf", false});
    } catch (const std::exception& e) {
        log::line(std::string("Save PDF file error: ") + e.what());
        return false;
    }
}

bool FileAPI::save_zip_file(const std::string& filename, const std::string& zip_url, const json& archive_data) {
    try {
        const std::string url = absolute_url(zip_url);
        log::line("Fetching ZIP archive from: " + url);
        log::line("Archive data: " + archive_data.dump());
        net::HttpRequest request{.method = "POST", .url = url};
        // archive_data is sent as JSON text; a missing argument is sent as null.
        request.body = archive_data.dump();
        request.content_type = "application/json";
        request.timeout = std::chrono::minutes(10);
        return fetch_then_save(filename, request, {"ZIP", kZipFilter, "*.zip", ".zip", true});
    } catch (const std::exception& e) {
        log::line(std::string("Save ZIP file error: ") + e.what());
        return false;
    }
}

// Any std::exception from the opener gives false.
bool FileAPI::open_url(const std::string& url) {
    try {
        opener_(url);
        return true;
    } catch (const std::exception& e) {
        log::line(std::string("Open URL error: ") + e.what());
        return false;
    }
}

}  // namespace quorvel::desktop
