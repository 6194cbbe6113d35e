#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::db {

// Any failure reported by SQLite; the message is SQLite's own.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    bool is_constraint() const;

private:
    int code_;
};

class Statement;

// One SQLite connection. Opened with foreign keys on, WAL journal and a busy timeout,
// so that concurrent requests wait for each other instead of failing with "database is locked".
class Connection {
public:
    enum class OpenMode { ReadWrite, ReadOnly };
    explicit Connection(const std::filesystem::path& path, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const std::string& sql);
    Statement prepare(std::string_view sql);
    // The same, but the compiled statement is kept on this connection when the returned one
    // goes out of scope, and the next call with the same text reuses it. For fixed texts only:
    // every distinct text stays compiled as long as the connection is open. The returned
    // statement must not outlive the connection.
    Statement prepare_cached(std::string_view sql);
    int64_t last_insert_rowid() const;
    int changes() const;
    bool in_transaction() const;
    const std::filesystem::path& path() const { return path_; }
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Compiled statements by their text; null while the statement is in use.
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> cached_;
};

// A prepared statement. bind() takes 1-based positions; column getters take 0-based indexes.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::nullptr_t);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bind(int index, bool value) { return bind(index, static_cast<int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind_blob(int index, const void* data, size_t size);
    // Binds text without copying it: it must stay as it is until the statement has run and been
    // reset. For rows that are bound and stored at once.
    Statement& bind_static(int index, std::string_view value);
    template <typename T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }
    // Binds each argument in turn, from position 1.
    template <typename... Args>
    Statement& bind_all(const Args&... args) {
        int i = 0;
        (bind(++i, args), ...);
        return *this;
    }

    // Advances to the next row; false when done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    bool is_null(int col) const;
    int64_t get_int(int col) const;
    double get_double(int col) const;
    std::string get_text(int col) const;
    std::vector<unsigned char> get_blob(int col) const;
    // The text of a column, valid until the next step, reset or column read of the same column.
    std::string_view get_view(int col) const;
    std::optional<std::string> get_optional_text(int col) const;
    std::optional<int64_t> get_optional_int(int col) const;
    std::optional<double> get_optional_double(int col) const;
    bool get_bool(int col) const { return get_int(col) != 0; }
    int column_count() const;
    // True when the statement cannot change the database.
    bool is_readonly() const;
    std::string column_name(int col) const;

private:
    friend class Connection;
    void check(int rc) const;
    void release();
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    sqlite3_stmt** slot_ = nullptr;  // a cached statement's place on its connection
};

// Scoped transaction on one connection: rolled back unless committed.
class Transaction {
public:
    enum class Mode { Deferred, Immediate };
    explicit Transaction(Connection& conn, Mode mode = Mode::Deferred);
    ~Transaction();
    void commit();

private:
    Connection& conn_;
    bool open_ = true;
};

}  // namespace quorvel::db
