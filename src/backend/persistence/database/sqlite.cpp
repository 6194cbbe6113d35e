#include "persistence/database/sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace quorvel::db {
namespace {

[[noreturn]] void raise(sqlite3* db, int rc) {
    // With a handle the message describes its latest failure; without one only the generic text
    // for the code exists.
    const char* msg = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqliteError(rc, msg != nullptr ? msg : sqlite3_errstr(rc));
}

constexpr int kBusyTimeoutMs = 30'000;

}  // namespace

// Extended result codes are on, so the low byte gives the primary code: SQLITE_CONSTRAINT_UNIQUE
// reduces to SQLITE_CONSTRAINT.
bool SqliteError::is_constraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }

Connection::Connection(const std::filesystem::path& path, OpenMode mode) : path_(path) {
    const int access = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // With NOMUTEX SQLite does not serialize use of the handle, so one connection must be used by
    // one thread at a time.
    int rc = sqlite3_open_v2(path.c_str(), &db_, access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before closing, since the handle owns it; open may set db_ even on
        // failure, so it is closed here.
        std::string msg = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(rc, msg + ": " + path.string());
    }
    // A locked database is waited on for up to 30 seconds before SQLITE_BUSY is returned.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        exec("PRAGMA foreign_keys=ON");
        // Large imports touch many index pages; the 2 MiB default cache re-reads them from disk.
        exec("PRAGMA cache_size=-32768");
        // A read-only open leaves the journal mode and sync level as the file has them.
        if (mode == OpenMode::ReadWrite) {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=NORMAL");
        }
    } catch (...) {
        // A file that is no database fails here: the destructor will not run, so close the
        // handle (and its file descriptor) now.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Connection::~Connection() {
    // Cached statements are finalized before the handle closes; statements still out are finalized
    // by their own Statement objects.
    for (auto& [sql, stmt] : cached_) sqlite3_finalize(stmt);  // null (in use) is a no-op
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

void Connection::exec(const std::string& sql) {
    char* err = nullptr;
    // sqlite3_exec runs every statement in the text in order; err is allocated by SQLite and freed
    // after copying.
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err != nullptr ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw SqliteError(rc, msg);
    }
}

Statement Connection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement in sql is compiled; the tail is ignored, so any text after it never
    // runs.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) raise(db_, rc);
    return Statement(db_, stmt);
}

Statement Connection::prepare_cached(std::string_view sql) {
    // Three cases: unseen text gets a new empty slot and is compiled; a slot holding a handle
    // gives it out; a null slot means it is in use, so a plain statement is made.
    auto it = cached_.find(sql);
    const bool added = it == cached_.end();
    if (added) it = cached_.emplace(std::string(sql), nullptr).first;
    else if (it->second == nullptr) return prepare(sql);  // the kept one is in use: a second, plain one
    sqlite3_stmt* stmt = std::exchange(it->second, nullptr);
    if (stmt == nullptr) {
        try {
            Statement fresh = prepare(sql);
            // The handle is taken out of the temporary so its destructor does not finalize it.
            stmt = std::exchange(fresh.stmt_, nullptr);
        } catch (...) {
            // Only a freshly added slot reaches here, so erasing it leaves no null entry that
            // would look like a statement in use.
            cached_.erase(it);
            throw;
        }
    }
    Statement out(db_, stmt);
    // slot_ makes release hand the handle back to the map; unordered_map keeps element addresses
    // stable across rehashing.
    out.slot_ = &it->second;
    return out;
}

int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }
// Autocommit is off exactly while an explicit transaction is open.
bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

Statement::~Statement() { release(); }

// A cached statement goes back to its connection clean: no row pending, nothing bound.
void Statement::release() {
    if (stmt_ == nullptr) return;
    if (slot_ != nullptr) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        *slot_ = std::exchange(stmt_, nullptr);
        slot_ = nullptr;
    } else {
        sqlite3_finalize(std::exchange(stmt_, nullptr));
    }
}

// The moved-from object keeps a null stmt_, so its destructor does nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), slot_(std::exchange(other.slot_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held now is released, back to its cache slot or finalized, before taking
        // over the other's.
        release();
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        slot_ = std::exchange(other.slot_, nullptr);
    }
    return *this;
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) raise(db_, rc);
}

Statement& Statement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}
Statement& Statement::bind(int index, int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}
Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}
// An empty view may carry no pointer at all, which sqlite would store as NULL, not as ''.
static const char* text_pointer(std::string_view value) { return value.data() != nullptr ? value.data() : ""; }

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may go away right after the call.
    check(sqlite3_bind_text64(stmt_, index, text_pointer(value), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}
Statement& Statement::bind_static(int index, std::string_view value) {
    check(sqlite3_bind_text64(stmt_, index, text_pointer(value), value.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}
Statement& Statement::bind_blob(int index, const void* data, size_t size) {
    check(sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // raise never returns; an SQLITE_BUSY left after the busy timeout also ends up as a
    // SqliteError.
    raise(db_, rc);
}

void Statement::run() {
    // Any rows are discarded; the statement is left done, not reset.
    while (step()) {
    }
}

void Statement::reset() {
    // Bindings are cleared too, so a parameter not bound again reads as NULL on the next run.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
// A NULL column reads as 0 here; use is_null or the optional getters to tell them apart.
int64_t Statement::get_int(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::get_double(int col) const { return sqlite3_column_double(stmt_, col); }

std::string Statement::get_text(int col) const {
    const auto* text = sqlite3_column_text(stmt_, col);
    // The byte count is read after the text, so it matches the UTF-8 form just produced.
    int size = sqlite3_column_bytes(stmt_, col);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                           : std::string();
}

std::string_view Statement::get_view(int col) const {
    const auto* text = sqlite3_column_text(stmt_, col);
    int size = sqlite3_column_bytes(stmt_, col);
    // A NULL column gives an empty view, which looks the same as an empty text.
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                           : std::string_view();
}

std::vector<unsigned char> Statement::get_blob(int col) const {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, col));
    int size = sqlite3_column_bytes(stmt_, col);
    // A zero-length blob comes back as a null pointer, giving an empty vector.
    return data != nullptr ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
}

std::optional<std::string> Statement::get_optional_text(int col) const {
    if (is_null(col)) return std::nullopt;
    return get_text(col);
}
std::optional<int64_t> Statement::get_optional_int(int col) const {
    if (is_null(col)) return std::nullopt;
    return get_int(col);
}
std::optional<double> Statement::get_optional_double(int col) const {
    if (is_null(col)) return std::nullopt;
    return get_double(col);
}
bool Statement::is_readonly() const { return sqlite3_stmt_readonly(stmt_) != 0; }
int Statement::column_count() const { return sqlite3_column_count(stmt_); }
std::string Statement::column_name(int col) const {
    const char* name = sqlite3_column_name(stmt_, col);
    // An unavailable name gives "" rather than a null pointer.
    return name != nullptr ? name : "";
}

Transaction::Transaction(Connection& conn, Mode mode) : conn_(conn) {
    // A deferred BEGIN takes no lock until first access; Immediate takes the write lock at once.
    conn_.exec(mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            // Errors from ROLLBACK are swallowed because the destructor must not throw.
            conn_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    conn_.exec("COMMIT");
    // If COMMIT throws, open_ stays true and the destructor rolls back.
    open_ = false;
}

}  // namespace quorvel::db
