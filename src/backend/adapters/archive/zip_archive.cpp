/*
 * Gives read-only access to ZIP archives through libzip, opened either from a path or from bytes
 * the object holds. Both ways of opening map libzip failures to NotAZipError when the content is
 * no archive and to std::runtime_error for I/O or memory trouble. The handle lives in archive_ and
 * is discarded on destruction. Members are read by index, either into one string up to a bound or
 * streamed in 64 KiB pieces to a callback.
 */
#include "adapters/archive/zip_archive.h"

#include <zip.h>

#include <memory>

namespace quorvel {
namespace {

// A libzip error code has no direct text form; a temporary zip_error_t produces it and is released
// again.
std::string error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipArchive::ZipArchive(const std::filesystem::path& path) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive_) return;
    // Only a file we could not read is an I/O failure; every other complaint is about the bytes.
    std::error_code ec;
    // The error_code overload keeps the check from throwing. A missing path or a directory counts
    // as not readable.
    const bool readable_file = std::filesystem::is_regular_file(path, ec);
    // For example, ZIP_ER_NOZIP on an existing regular file becomes NotAZipError, while the same
    // code for a missing path becomes std::runtime_error.
    switch (code) {
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_MEMORY:
            throw std::runtime_error(error_text(code));
        default:
            if (!readable_file) throw std::runtime_error(error_text(code));
            throw NotAZipError(error_text(code));
    }
}

std::unique_ptr<ZipArchive> ZipArchive::from_bytes(std::string bytes) {
    // The private default constructor rules out make_unique, hence the plain new.
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->bytes_ = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The source does not free the buffer: the archive object owns it and outlives the handle.
    zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &error);
    if (!source) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(text);
    }
    archive->archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive->archive_) {
        // When opening fails, the source still belongs to the caller and must be freed here.
        zip_source_free(source);
        std::string text = zip_error_strerror(&error);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        // Only an out-of-memory failure is treated as an I/O-type error; every other code means
        // the bytes are not an archive.
        if (code == ZIP_ER_MEMORY) throw std::runtime_error(text);
        throw NotAZipError(text);
    }
    zip_error_fini(&error);
    return archive;
}

ZipArchive::~ZipArchive() {
    if (archive_) zip_discard(archive_);
}

// A negative count, which libzip returns on error, is reported as an empty archive.
std::size_t ZipArchive::size() const {
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    return entries < 0 ? 0 : static_cast<std::size_t>(entries);
}

std::string ZipArchive::name(std::size_t index) const {
    // An index out of range gives an empty name instead of throwing.
    const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_GUESS);
    return name ? name : "";
}

std::string ZipArchive::read(std::size_t index, std::size_t max_bytes, bool must_fit) const {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_, index, 0), &zip_fclose);
    if (!file) throw std::runtime_error(zip_strerror(archive_));

    std::string content;
    char buffer[1 << 16];
    // Without must_fit, the loop stops at max_bytes and truncates the content. With must_fit, it
    // reads full buffers and throws once the content exceeds max_bytes. For a 1 MiB limit, a
    // member of exactly 1 MiB succeeds and 1 MiB plus one byte throws. The message shifts by 20
    // bits, so any limit under 1 MiB reads as 0 MiB.
    while (content.size() < max_bytes || must_fit) {
        const std::size_t want =
            must_fit ? sizeof buffer : std::min(sizeof buffer, max_bytes - content.size());
        const zip_int64_t got = zip_fread(file.get(), buffer, want);
        if (got < 0) throw std::runtime_error(zip_file_strerror(file.get()));
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (must_fit && content.size() > max_bytes) {
            throw std::runtime_error("member is larger than " + std::to_string(max_bytes >> 20) + " MiB");
        }
    }
    return content;
}

void ZipArchive::read_pieces(std::size_t index, std::size_t max_bytes,
                             const std::function<void(std::string_view)>& piece) const {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_, index, 0), &zip_fclose);
    if (!file) throw std::runtime_error(zip_strerror(archive_));

    std::size_t total = 0;
    // One heap buffer is reused for every piece, so each string_view is valid only during its
    // callback.
    std::string buffer(std::size_t{1} << 16, '\0');
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0) throw std::runtime_error(zip_file_strerror(file.get()));
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
        // The size check comes before the piece is delivered. Earlier pieces have already reached
        // the callback when the throw happens.
        if (total > max_bytes) throw std::runtime_error("member is larger than " + std::to_string(max_bytes >> 20) + " MiB");
        piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

}  // namespace quorvel
