#include "persistence/file_storage/temp_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>
#include <regex>

#include "common/log.h"
#include "common/temp_file.h"
#include "persistence/database/sqlite.h"
#include "persistence/file_storage/pending_file.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

// Held for the life of the process: a second copy started on the same base directory must not
// clear files this one is using.
bool take_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;
}

int clear_folder(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code remove_ec;
        if (fs::remove_all(entry.path(), remove_ec) > 0) ++removed;
    }
    return removed;
}

// The business directory a document file lies in: the nearest folder up to data_dir that holds
// a business database.
std::optional<fs::path> business_root(const fs::path& file, const fs::path& data_dir) {
    std::error_code ec;
    for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "quorvel.db", ec)) return dir;
        if (dir == data_dir || dir == dir.parent_path()) break;
    }
    return std::nullopt;
}

bool is_document(const fs::path& root, const fs::path& file) {
    db::Connection conn(root / "quorvel.db");
    auto stmt = conn.prepare("SELECT 1 FROM documents WHERE file_path = ?");
    stmt.bind(1, fs::relative(file, root).generic_string());
    return stmt.step();
}

// Earlier versions wrote each document beside its place first; a crash left that file behind.
int sweep_document_tree(const fs::path& data_dir) {
    static const std::regex leftover(R"(\..+\.tmp-[A-Za-z0-9]{6})");
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(data_dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        if (!it->is_regular_file(ec) || !std::regex_match(path.filename().string(), leftover)) continue;
        try {
            // A document may carry such a name itself; only files no row names are leftovers.
            const auto root = business_root(path, data_dir);
            if (root && is_document(*root, path)) continue;
            std::error_code remove_ec;
            if (fs::remove(path, remove_ec)) ++removed;
        } catch (const std::exception& e) {
            log::warning("Could not check " + path.string() + ": " + e.what());
        }
    }
    return removed;
}

}  // namespace

void prepare_temp_directory(const fs::path& temp_dir, const fs::path& data_dir) {
    fs::create_directories(temp_dir);
    set_temp_directory(temp_dir);
    if (!take_folder(temp_dir)) {
        log::warning("Another copy of the program uses " + temp_dir.string() + "; its files are left as they are");
        return;
    }
    finish_interrupted_saves(temp_dir);
    const int cleared = clear_folder(temp_dir);
    const int swept = sweep_document_tree(data_dir);
    if (cleared + swept > 0)
        log::info("Removed " + std::to_string(cleared + swept) + " temporary files left by an earlier run");
}

}  // namespace quorvel
