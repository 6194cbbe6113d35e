#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/database/sqlite.h"
#include "support/temp_dir.h"

using quorvel::db::Connection;
namespace fs = std::filesystem;

namespace {

size_t open_descriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

}  // namespace

// A file that is no database fails only at the first statement after opening; the handle and
// its file descriptor must not stay behind (the business start tries such files).
TEST(SqliteConnection, AFileThatIsNoDatabaseFailsAndKeepsNothingOpen) {
    quorvel::testing::TempDir dir;
    const fs::path file = dir.path() / "not-a-database.db";
    std::ofstream(file) << std::string(4096, 'x');

    const size_t before = open_descriptors();
    for (int i = 0; i < 50; ++i) EXPECT_THROW(Connection(file, Connection::OpenMode::ReadWrite), quorvel::db::SqliteError);
    EXPECT_EQ(open_descriptors(), before);
}

// Rows from the statement parsers carry empty views without a pointer; they are empty texts.
TEST(SqliteConnection, AnEmptyViewIsStoredAsAnEmptyTextNotNull) {
    quorvel::testing::TempDir dir;
    Connection conn(dir.path() / "views.db");
    conn.exec("CREATE TABLE t (kind TEXT NOT NULL, v TEXT NOT NULL)");
    auto insert = conn.prepare("INSERT INTO t VALUES (?, ?)");
    insert.bind(1, std::string_view("bind")).bind(2, std::string_view()).run();
    insert.reset();
    insert.bind(1, std::string_view("bind_static")).bind_static(2, std::string_view()).run();
    auto read = conn.prepare("SELECT count(*) FROM t WHERE v = ''");
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.get_int(0), 2);
}
