#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

typedef struct zip zip_t;

namespace quorvel {

// The file exists but is not a ZIP archive (or its directory is damaged).
class NotAZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Read-only view of a ZIP archive's members, in archive order.
class ZipArchive {
public:
    // Throws NotAZipError for a file that is no archive, std::runtime_error when it cannot be read.
    explicit ZipArchive(const std::filesystem::path& path);
    // An archive held in memory; the archive keeps its own copy of the bytes. NotAZipError when
    // the bytes are no archive.
    static std::unique_ptr<ZipArchive> from_bytes(std::string bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::size_t size() const;
    std::string name(std::size_t index) const;

    // At most max_bytes of the member's uncompressed content; std::runtime_error when the member
    // is damaged. With must_fit, a member larger than max_bytes is an error instead of being cut.
    std::string read(std::size_t index, std::size_t max_bytes, bool must_fit) const;

    // The member's uncompressed content handed to `piece` as it is unpacked, a bounded piece at a
    // time. std::runtime_error when the member is damaged or larger than max_bytes.
    void read_pieces(std::size_t index, std::size_t max_bytes,
                     const std::function<void(std::string_view)>& piece) const;

private:
    ZipArchive() = default;

    zip_t* archive_ = nullptr;
    std::string bytes_;  // what an in-memory archive reads from
};

}  // namespace quorvel
