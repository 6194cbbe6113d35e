/*
 * Stages a document's bytes in a temporary file, hashes them, syncs them, and writes a JSON note
 * beside them naming the root, the relative path and the hash. place() later moves the staged file
 * over its target by rename, or by a copy when the two lie on different file systems. The
 * destructor deletes the note, unless a failed place cleared it. At start-up,
 * finish_interrupted_saves reads the notes left behind and moves each staged file whose database
 * row records the noted hash.
 */
#include "persistence/file_storage/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/json.h"
#include "common/log.h"
#include "common/sha256.h"
#include "persistence/database/sqlite.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

constexpr const char* kNoteSuffix = ".place";

// Appends strerror(errno), so it describes the failing call only when called straight after it.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

void sync_path(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) fail("cannot open " + path.string());
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) fail("cannot sync " + path.string());
}

// Renames are durable once their directory is on disk; a failure here loses nothing already
// committed, so it is not an error.
void sync_directory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Loops because write may store fewer bytes than asked. For 10 bytes, a return of 4 leaves 6 for
// the next call. EINTR retries without counting any bytes.
void write_all(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
}

// The copy beside the target that a rename across file systems needs.
void copy_then_rename(const fs::path& from, const fs::path& target) {
    // The template puts the copy in the target's own folder, so the final rename stays on one file
    // system. mkstemp replaces XXXXXX and creates the file.
    std::string tmpl = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) fail("cannot create a file beside " + target.string());
    // On any failure the partial copy is unlinked and the source is kept. The source is unlinked
    // only after a successful rename.
    try {
        std::ifstream in(from, std::ios::binary);
        if (!in) fail("cannot read " + from.string());
        std::vector<char> buffer(std::size_t{1} << 20);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            write_all(fd, std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        // The last read may be short; gcount writes just the bytes it got. eof ends the loop,
        // while bad marks a real read error.
        if (in.bad()) fail("cannot read " + from.string());
        // mkstemp creates the file as 0600. It is opened up to 0644 and synced before the rename
        // makes it visible.
        if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) fail("cannot write " + tmpl);
        ::close(fd);
        if (std::rename(tmpl.c_str(), target.c_str()) != 0) fail("cannot move into " + target.string());
    } catch (...) {
        ::close(fd);
        ::unlink(tmpl.c_str());
        throw;
    }
    ::unlink(from.c_str());
}

bool inside(const fs::path& root, const fs::path& full) {
    const auto [end, _] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    return end == root.end();
}

// Whether the document row at the path, in the business database under root, records the hash.
bool row_records(const fs::path& root, const std::string& relative_path, const std::string& sha256) {
    // True only when the database file exists, a row names this exact path, and its non-null
    // file_hash equals the noted hash. A missing database gives false, not an error.
    const fs::path database = root / "quorvel.db";
    std::error_code ec;
    if (!fs::is_regular_file(database, ec)) return false;
    db::Connection conn(database);
    auto stmt = conn.prepare("SELECT file_hash FROM documents WHERE file_path = ?");
    stmt.bind(1, relative_path);
    return stmt.step() && !stmt.is_null(0) && stmt.get_text(0) == sha256;
}

}  // namespace

void move_into_place(const fs::path& from, const fs::path& target) {
    if (::chmod(from.c_str(), 0644) != 0) fail("cannot prepare " + from.string());
    // rename replaces the target in one step, and syncing the folder afterwards makes the new
    // entry last. EXDEV, meaning the paths are on different file systems, is the only error sent
    // to the copy.
    if (std::rename(from.c_str(), target.c_str()) == 0) {
        sync_directory(target.parent_path());
        return;
    }
    if (errno != EXDEV) fail("cannot move into " + target.string());
    copy_then_rename(from, target);
    sync_directory(target.parent_path());
}

PendingFile::PendingFile(const fs::path& root, const std::string& relative_path, const FileContent& content)
    : target_((root / relative_path).lexically_normal()), relative_path_(relative_path) {
    // The staged file takes the target's filename. The hash comes from reading the content again
    // in pieces, and the size from the staged file.
    staged_ = std::make_unique<TempFile>(target_.filename().string(), content);
    Sha256 digest;
    content.read([&](std::string_view piece) { digest.update(piece); });
    sha256_ = digest.hex();
    size_ = staged_->size();
    // The bytes are synced before the note exists, so a note on disk never names unsynced data.
    sync_path(staged_->path(), O_RDONLY);

    note_ = staged_->path().string() + kNoteSuffix;
    json note = {{"root", root.string()}, {"path", relative_path}, {"sha256", sha256_}};
    const std::string text = note.dump();
    // O_EXCL refuses to overwrite an existing note. A note that fails partway is unlinked before
    // the error goes up.
    const int fd = ::open(note_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot write a note beside " + staged_->path().string());
    try {
        write_all(fd, text);
        if (::fsync(fd) != 0) fail("cannot sync " + note_.string());
    } catch (...) {
        ::close(fd);
        ::unlink(note_.c_str());
        throw;
    }
    ::close(fd);
}

// After a successful place, note_ is still set, so the note is removed here. A failed place
// cleared note_, so that note survives.
PendingFile::~PendingFile() {
    std::error_code ec;
    if (!note_.empty()) fs::remove(note_, ec);
}

bool PendingFile::place() {
    try {
        move_into_place(staged_->path(), target_);
        staged_->release();
        return true;
    } catch (const std::exception& e) {
        // The row may say otherwise already: file and note stay for the next start to finish.
        log::error("Failed to save file " + relative_path_ + ": " + e.what());
        staged_->release();
        note_.clear();
        return false;
    }
}

// Each note "X.place" pairs with the staged file "X" beside it; a note without one is skipped. The
// note's root and path must pass the same containment rule as resolve. A problem with one note is
// logged and the loop moves on.
void finish_interrupted_saves(const fs::path& temp_dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(temp_dir, ec)) {
        const fs::path note_path = entry.path();
        const std::string name = note_path.string();
        if (!entry.is_regular_file(ec) || !name.ends_with(kNoteSuffix)) continue;
        const fs::path staged = name.substr(0, name.size() - std::strlen(kNoteSuffix));
        if (!fs::is_regular_file(staged, ec)) continue;
        try {
            std::ifstream in(note_path);
            std::stringstream text;
            text << in.rdbuf();
            const json note = json::parse(text.str());
            const fs::path root = fs::path(note.at("root").get<std::string>()).lexically_normal();
            const std::string relative_path = note.at("path").get<std::string>();
            const fs::path target = (root / relative_path).lexically_normal();
            if (!root.is_absolute() || fs::path(relative_path).is_absolute() || !inside(root, target)) continue;
            if (!row_records(root, relative_path, note.at("sha256").get<std::string>())) continue;
            fs::create_directories(target.parent_path());
            move_into_place(staged, target);
            log::info("Finished the interrupted save of " + relative_path);
        } catch (const std::exception& e) {
            log::warning("Could not finish the interrupted save noted in " + note_path.string() + ": " + e.what());
        }
    }
}

}  // namespace quorvel
