#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/json.h"

namespace quorvel::net {
struct HttpRequest;
}

namespace quorvel::desktop {

// What a save dialog is asked to show.
struct SaveDialogRequest {
    std::filesystem::path folder;  // where it opens
    std::string proposed_name;
    std::string filter_name;     // e.g. "PDF Files (*.pdf)"; empty: no filter
    std::string filter_pattern;  // e.g. "*.pdf"
};

// The native save dialog; answers the chosen path, or nothing when the user cancelled.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    virtual std::optional<std::filesystem::path> choose(const SaveDialogRequest& request) = 0;
};

// Hands a URL to the desktop's default application; throws when that cannot be done.
using UrlOpener = std::function<void(const std::string& url)>;

// The five operations page script may call in the window. Each blocks (HTTP fetch, dialog), so
// callers run them on a thread of their own, never on the server's or the window's.
class FileAPI {
public:
    FileAPI(int port, SaveDialog& dialog, UrlOpener opener);

    // Runs the operation named by page script with its JSON arguments (an object keyed by the
    // argument names, or an array in their order). Unknown names throw std::invalid_argument.
    json call(const std::string& operation, const json& args);

    // The chosen path, or null when cancelled or failed.
    json save_file_dialog(const std::string& filename, const json& data);
    json save_pdf_dialog(const std::string& filename, const json& data);
    // True when saved; false when the fetch failed, the user cancelled or an error occurred.
    bool save_pdf_file(const std::string& filename, const std::string& pdf_url);
    bool save_zip_file(const std::string& filename, const std::string& zip_url, const json& archive_data);
    bool open_url(const std::string& url);

private:
    std::optional<std::filesystem::path> ask(const std::string& filename, const char* filter_name,
                                             const char* filter_pattern);
    std::string absolute_url(const std::string& url) const;
    struct FetchedKind;
    bool fetch_then_save(const std::string& filename, const net::HttpRequest& request, const FetchedKind& kind);

    int port_;
    SaveDialog& dialog_;
    UrlOpener opener_;
};

// Appends the extension (".pdf") unless the path already ends in it, in any letter case.
std::filesystem::path with_extension_ensured(const std::filesystem::path& path, const std::string& extension);

// `~/Downloads`, where every save dialog opens.
std::filesystem::path downloads_folder();

}  // namespace quorvel::desktop
