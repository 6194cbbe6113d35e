/*
 * Names, finds and removes files in the signer working folder. Uploads and signed outputs are
 * named by a random token plus the last component of the uploaded name, which keeps them distinct
 * and inside the folder.
 */
#include "application/commands/signer/signer_working_folder.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <thread>

#include "common/log.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

std::string last_component(const std::string& name) {
    const auto slash = name.find_last_of("/\\");
    // Both separators count, so "a\b/c.pdf" gives "c.pdf".
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

SignerWorkingFolder::SignerWorkingFolder(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }

fs::path SignerWorkingFolder::new_input_path(const std::string& token, const std::string& uploaded_name) const {
    return dir_ / ("temp_" + token + "_" + last_component(uploaded_name));
}

std::string SignerWorkingFolder::signed_name(const std::string& token, const std::string& uploaded_name) {
    return "signed_" + token + "_" + last_component(uploaded_name);
}

std::optional<fs::path> SignerWorkingFolder::find(const std::string& filename) const {
    // An empty name is also refused, since it would resolve to the folder itself.
    if (filename.empty() || filename.find_first_of("/\\") != std::string::npos ||
        filename.find("..") != std::string::npos)
        return std::nullopt;
    const fs::path path = dir_ / filename;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

std::string SignerWorkingFolder::offered_name(const std::string& filename) {
    if (filename.rfind("signed_", 0) != 0) return filename;
    // The token is hex and holds no underscore, so the first underscore after the 7-character
    // prefix ends it: "signed_<token>_report.pdf" gives "report.pdf".
    const auto second = filename.find('_', 7);
    if (second == std::string::npos) return filename;
    return filename.substr(second + 1);
}

void SignerWorkingFolder::remove_later(const fs::path& path, std::chrono::milliseconds delay) {
    // The path is copied into the detached thread, which outlives the call; a failed removal is
    // only logged.
    std::thread([path, delay] {
        std::this_thread::sleep_for(delay);
        std::error_code ec;
        fs::remove(path, ec);
        if (ec) log::warning("Could not remove signed file " + path.filename().string() + ": " + ec.message());
    }).detach();
}

std::string SignerWorkingFolder::random_token() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a file name");
    // Sets the version and variant bits: the high digit of byte 6 is always 4, and the high digit
    // of byte 8 is always one of 8 to b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // a version 4 UUID
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

}  // namespace quorvel
