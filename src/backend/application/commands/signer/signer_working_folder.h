#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// Where uploaded PDFs wait to be signed and signed ones wait to be downloaded. Nothing in it is
// kept: an input goes when its request ends, a signed file soon after its download starts.
class SignerWorkingFolder {
public:
    // Created when missing.
    explicit SignerWorkingFolder(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }

    // "temp_<32 hex>_<name>" and "signed_<32 hex>_<name>", the name reduced to its last component.
    std::filesystem::path new_input_path(const std::string& token, const std::string& uploaded_name) const;
    static std::string signed_name(const std::string& token, const std::string& uploaded_name);

    // A plain file name inside the folder; a name holding a separator or "..", or naming no
    // regular file, finds nothing.
    std::optional<std::filesystem::path> find(const std::string& filename) const;

    // The name offered to the browser: the uploaded name of a "signed_<hex>_<name>" file.
    static std::string offered_name(const std::string& filename);

    // Removes the file after the delay, off the caller's thread.
    static void remove_later(const std::filesystem::path& path, std::chrono::milliseconds delay);

    // 32 lowercase hexadecimal digits from a random UUID.
    static std::string random_token();

private:
    std::filesystem::path dir_;
};

}  // namespace quorvel
