/*
 * Tests Connection::prepare_cached. A statement handed back is kept compiled, reset and with its
 * bindings cleared. A second request for text already in use gets its own statement, and text that
 * fails to compile is not kept. The fixture counts the connection's compiled statements through
 * the SQLite C API to see what is held.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "persistence/database/sqlite.h"
#include "support/temp_dir.h"

using namespace quorvel;

namespace {

class StatementCacheTest : public ::testing::Test {
protected:
    // Every test starts from a fresh database holding rows 1, 2 and 3.
    void SetUp() override { conn_.exec("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3);"); }

    // Compiled statements the connection holds, and how many of them are part-way through.
    int statements(int* busy = nullptr) {
        int n = 0;
        if (busy) *busy = 0;
        // sqlite3_next_stmt walks every statement compiled on the handle; sqlite3_stmt_busy is
        // true for one that has stepped without finishing or being reset.
        for (sqlite3_stmt* s = sqlite3_next_stmt(conn_.handle(), nullptr); s; s = sqlite3_next_stmt(conn_.handle(), s)) {
            ++n;
            if (busy && sqlite3_stmt_busy(s)) ++*busy;
        }
        return n;
    }

    // Declared before conn_, so the directory exists when the connection opens and is removed only
    // after it closes.
    quorvel::testing::TempDir dir_;
    db::Connection conn_{dir_.path() / "cache.db"};
};

TEST_F(StatementCacheTest, AKeptStatementComesBackResetAndUnbound) {
    const char* sql = "SELECT n, ?1 FROM t ORDER BY n";
    {
        auto first = conn_.prepare_cached(sql);
        first.bind(1, "bound");
        ASSERT_TRUE(first.step());
        EXPECT_EQ(first.get_text(1), "bound");
    }  // left after one row of three
    int busy = -1;
    EXPECT_EQ(statements(&busy), 1);
    EXPECT_EQ(busy, 0) << "a kept statement holds no read open";

    auto again = conn_.prepare_cached(sql);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.get_int(0), 1) << "starts from the first row";
    // ?1 is unbound now, so it reads as NULL.
    EXPECT_TRUE(again.is_null(1)) << "earlier bindings are gone";
    EXPECT_EQ(statements(), 1) << "the same compiled statement";
}

TEST_F(StatementCacheTest, TheSameTextInUseTwiceGivesTwoIndependentStatements) {
    const char* sql = "SELECT n FROM t ORDER BY n";
    {
        auto outer = conn_.prepare_cached(sql);
        auto inner = conn_.prepare_cached(sql);
        ASSERT_TRUE(outer.step());
        int inner_rows = 0;
        while (inner.step()) ++inner_rows;
        EXPECT_EQ(inner_rows, 3);
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.get_int(0), 2) << "the outer one kept its place";
        EXPECT_EQ(statements(), 2);
    }
    // When both are handed back, the second compiled copy of the same text is finalized instead of
    // kept.
    EXPECT_EQ(statements(), 1) << "only one is kept";

    // A moved statement goes back once, from where it ends up.
    db::Statement moved = conn_.prepare_cached(sql);
    db::Statement target = std::move(moved);
    target = conn_.prepare_cached("SELECT 1");
    // The kept SELECT n plus the live SELECT 1. The statement target held before the assignment
    // went back to the cache rather than being finalized.
    EXPECT_EQ(statements(), 2);
}

TEST_F(StatementCacheTest, ATextThatDoesNotCompileIsNotKept) {
    EXPECT_THROW(conn_.prepare_cached("SELEC n FROM t"), db::SqliteError);
    EXPECT_THROW(conn_.prepare_cached("SELEC n FROM t"), db::SqliteError) << "fails again rather than handing out nothing";
    EXPECT_EQ(statements(), 0);
}

}  // namespace
