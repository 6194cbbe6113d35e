/*
 * Writes a ZIP file through libzip. The constructor creates or truncates the target, add queues
 * entries from disk or memory with deflate at level_, and finish commits them. libzip writes
 * nothing until zip_close, so the file gets its content only in finish. Entries backed by disk
 * files are read at that moment, and those files must still exist then. The destructor discards an
 * archive that was never finished.
 */
#include "adapters/archive/zip_file_writer.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace quorvel {
namespace {

std::string archive_error(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

ZipFileWriter::ZipFileWriter(const std::filesystem::path& path, int compression_level)
    : path_(path), level_(compression_level) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive_) return;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("Cannot create " + path.string() + ": " + text);
}

ZipFileWriter::~ZipFileWriter() {
    if (archive_) zip_discard(archive_);
}

void ZipFileWriter::add(const std::string& entry_name, const FileContent& content) {
    zip_source_t* source = nullptr;
    if (content.on_disk()) {
        // Passing -1 as the length takes the file from offset 0 to its end.
        source = zip_source_file(archive_, content.path().c_str(), 0, -1);  // -1: to the end
    } else {
        // Copied: the caller's bytes need not live until the archive is written.
        const std::string bytes = content.read_all();
        // The final 1 tells libzip to free the malloc'd copy itself. Empty content passes a null
        // pointer with length 0.
        void* copy = bytes.empty() ? nullptr : ::malloc(bytes.size());
        if (copy) std::memcpy(copy, bytes.data(), bytes.size());
        source = zip_source_buffer(archive_, copy, bytes.size(), 1);
    }
    if (!source) throw std::runtime_error("Cannot read " + entry_name + ": " + archive_error(archive_));
    const zip_int64_t index = zip_file_add(archive_, entry_name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A failed add leaves the source with the caller, so it is freed here.
    if (index < 0) {
        zip_source_free(source);
        throw std::runtime_error("Cannot add " + entry_name + ": " + archive_error(archive_));
    }
    // If this throws, the entry already added stays in the archive.
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(level_)) < 0)
        throw std::runtime_error("Cannot compress " + entry_name + ": " + archive_error(archive_));
}

void ZipFileWriter::finish() {
    // After a successful or failed finish, archive_ is null, so a second call does nothing.
    if (!archive_) return;
    // libzip writes no file for an archive without entries; an empty ZIP is its end record alone.
    if (zip_get_num_entries(archive_, 0) == 0) {
        zip_discard(archive_);
        archive_ = nullptr;
        // The first four bytes are set and the remaining eighteen are zero-filled by aggregate
        // initialisation.
        static constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(kEmptyZip, sizeof kEmptyZip);
        if (!out.flush()) throw std::runtime_error("Cannot write " + path_.string());
        return;
    }
    // After a failed zip_close the handle is still valid, so its error text is read before
    // discarding it.
    if (zip_close(archive_) < 0) {
        const std::string text = archive_error(archive_);
        zip_discard(archive_);
        archive_ = nullptr;
        throw std::runtime_error("Cannot write the archive: " + text);
    }
    // A successful zip_close frees the handle; nulling it stops the destructor from discarding it
    // again.
    archive_ = nullptr;
}

}  // namespace quorvel
