#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/json.h"

namespace quorvel::http {

// What an endpoint answers. JSON is the common case; files and pages use the other forms.
struct Response {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;

    // A body read from a file while it is sent, so that a large download never sits in memory.
    struct FileBody {
        std::filesystem::path path;
        std::shared_ptr<const void> keep;  // held until the sending ends (a TempFile then removes its file)
    };
    std::optional<FileBody> file_body;

    static Response json(const quorvel::json& value, int status = 200);
    static Response no_content();
    static Response bytes(std::string data, std::string content_type, int status = 200);
    static Response html(std::string page, int status = 200);
    static Response text(std::string text, int status);
    // The file's bytes as the body; `keep` stays alive until they are sent.
    static Response file(std::filesystem::path path, std::string content_type, std::shared_ptr<const void> keep = nullptr);
    // {"detail": ...} with the given status.
    static Response detail(int status, const quorvel::json& detail);

    // Offers the body as a download under this file name.
    Response& attachment(const std::string& filename);
    Response& header(std::string name, std::string value);
};

// The standard reason phrase of an error status ("Not Found"); "Error" for one without.
std::string reason_phrase(int status);

// JSON text of a value, with the float form this API uses (850.0, 4224.5).
std::string dump_json(const quorvel::json& value);

}  // namespace quorvel::http
