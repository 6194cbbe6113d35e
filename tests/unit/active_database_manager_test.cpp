/*
 * Tests db::ActiveDatabaseManager. Sessions and db_url() fail with NoActiveDatabaseError until
 * switch_to() names a database file. A failed switch keeps the old database, a switch waits for
 * open sessions, dispose() clears the database, and unfinished or failed sessions roll back. The
 * marker helpers write and read a one-row table, so a test can tell which file a session reaches.
 * hammer() runs concurrent read-then-increment sessions to check that they serialise without lock
 * errors.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "persistence/database/active_database_manager.h"
#include "support/temp_dir.h"

using namespace quorvel;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Reads the first marker row; when there is no row the result is the empty string.
std::string marker(db::Session& s) {
    auto stmt = s.prepare("SELECT v FROM marker");
    return stmt.step() ? stmt.get_text(0) : "";
}

// Replaces the marker with one row and commits; the table is created on first use, so this works
// on any freshly switched database.
void put_marker(db::ActiveDatabaseManager& m, const std::string& value) {
    auto s = m.get_session();
    s->exec("CREATE TABLE IF NOT EXISTS marker (v TEXT)");
    s->exec("DELETE FROM marker");
    s->prepare("INSERT INTO marker VALUES (?)").bind(1, value).run();
    s->finish(true);
}

}  // namespace

TEST(ActiveDatabaseManager, WithoutSwitchEveryAccessNamesTheMissingDatabase) {
    db::ActiveDatabaseManager m;
    EXPECT_FALSE(m.business_dir().has_value());
    // Both accessors must throw with the same message; FAIL() catches an accessor that does not
    // throw.
    for (auto access : {std::function<void()>([&] { m.get_session(); }), std::function<void()>([&] { m.db_url(); })}) {
        try {
            access();
            FAIL();
        } catch (const db::NoActiveDatabaseError& e) {
            EXPECT_STREQ(e.what(), "No active business database. Call switch() first.");
        }
    }
}

TEST(ActiveDatabaseManager, SwitchCreatesTheDirectoryAndFile) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    // None of the parent directories exist yet, so switch_to must create them.
    const fs::path path = dir.path() / "data" / "new_business" / "quorvel.db";
    m.switch_to(path);
    EXPECT_TRUE(fs::exists(path));
    // business_dir is the parent directory of the database file.
    EXPECT_EQ(m.business_dir(), path.parent_path());
    EXPECT_EQ(m.db_url(), "sqlite:///" + path.string());
}

TEST(ActiveDatabaseManager, FailedSwitchLeavesTheCurrentDatabaseServing) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    const fs::path good = dir.path() / "a" / "quorvel.db";
    m.switch_to(good);
    put_marker(m, "a");
    // A directory where the database file should be: the upgrade cannot open it.
    const fs::path bad = dir.path() / "b" / "quorvel.db";
    fs::create_directories(bad);
    EXPECT_ANY_THROW(m.switch_to(bad));
    // The manager still names the first database, and its data reads back.
    EXPECT_EQ(m.business_dir(), good.parent_path());
    auto s = m.get_session(db::Session::Mode::Read);
    EXPECT_EQ(marker(*s), "a");
}

TEST(ActiveDatabaseManager, SwitchWaitsForOpenSessionsThenServesTheNewDatabase) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    m.switch_to(dir.path() / "a" / "quorvel.db");
    put_marker(m, "a");
    m.switch_to(dir.path() / "b" / "quorvel.db");
    put_marker(m, "b");
    // Both files now hold different markers, and the manager is back on a.
    m.switch_to(dir.path() / "a" / "quorvel.db");

    // A read session held open on a must block the swap below.
    auto held = m.get_session(db::Session::Mode::Read);
    std::atomic<bool> switched{false};
    std::thread switcher([&] {
        m.switch_to(dir.path() / "b" / "quorvel.db");
        switched = true;
    });
    // 300 ms gives the switcher time to finish if it did not wait; this check rests on timing.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(switched) << "the swap must wait for the open session";
    EXPECT_EQ(marker(*held), "a");
    // Finishing the session and then releasing it lets the waiting switch go ahead.
    held->finish(true);
    held.reset();
    switcher.join();
    EXPECT_TRUE(switched);
    auto s = m.get_session(db::Session::Mode::Read);
    EXPECT_EQ(marker(*s), "b");
}

TEST(ActiveDatabaseManager, DisposeLeavesNoDatabaseUntilTheNextSwitch) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    m.switch_to(dir.path() / "a" / "quorvel.db");
    m.dispose();
    EXPECT_THROW(m.get_session(), db::NoActiveDatabaseError);
    EXPECT_FALSE(m.business_dir().has_value());
    m.switch_to(dir.path() / "a" / "quorvel.db");
    EXPECT_NO_THROW(m.get_session());
}

TEST(ActiveDatabaseManager, EndingWithAnErrorRollsBack) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    m.switch_to(dir.path() / "a" / "quorvel.db");
    put_marker(m, "kept");
    {
        auto s = m.get_session();
        s->exec("DELETE FROM marker");
        // finish(false) rolls the delete back.
        s->finish(false);
    }
    {
        auto s = m.get_session();
        s->exec("DELETE FROM marker");
    }  // dropped without finishing: rolled back too
    auto s = m.get_session(db::Session::Mode::Read);
    EXPECT_EQ(marker(*s), "kept");
}

namespace {

// Runs kThreads x kRounds read-then-increment sessions; returns the failures and the final count.
std::pair<int, long long> hammer(db::ActiveDatabaseManager& m, bool mixed_modes) {
    {
        // Resets the counter to a single row holding 0 and commits it, so each run starts from
        // zero.
        auto s = m.get_session();
        s->exec("CREATE TABLE IF NOT EXISTS counter (n INTEGER)");
        s->exec("DELETE FROM counter");
        s->exec("INSERT INTO counter VALUES (0)");
        s->finish(true);
    }
    constexpr int kThreads = 6, kRounds = 60;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                try {
                    // With mixed_modes, even-numbered threads open Read sessions that then write.
                    const bool reader = mixed_modes && t % 2 == 0;
                    auto s = m.get_session(reader ? db::Session::Mode::Read : db::Session::Mode::Write);
                    auto read = s->prepare("SELECT n FROM counter");
                    read.step();
                    const auto n = read.get_int(0);
                    // Ends the SELECT before the UPDATE runs in the same session.
                    read.reset();
                    // The new value comes from what this session read, so a lost update would
                    // leave the final count below 360.
                    s->prepare("UPDATE counter SET n = ? + 1").bind(1, static_cast<int64_t>(n)).run();
                    s->finish(true);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    auto s = m.get_session(db::Session::Mode::Read);
    auto stmt = s->prepare("SELECT n FROM counter");
    stmt.step();
    return {failures.load(), stmt.get_int(0)};
}

}  // namespace

// Write sessions take the write lock first, so a read-then-write never loses an update.
TEST(ActiveDatabaseManager, ConcurrentWriteSessionsSerialiseWithoutLockErrors) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    m.switch_to(dir.path() / "a" / "quorvel.db");
    auto [failures, count] = hammer(m, false);
    EXPECT_EQ(failures, 0);
    // 6 threads x 60 rounds = 360 increments, and every one must be kept.
    EXPECT_EQ(count, 6 * 60);
}

// Read sessions that go on to write take the lock at their first write: never "database is locked".
TEST(ActiveDatabaseManager, ReadSessionsThatWriteNeverFailWithLocked) {
    quorvel::testing::TempDir dir;
    db::ActiveDatabaseManager m;
    m.switch_to(dir.path() / "a" / "quorvel.db");
    auto [failures, count] = hammer(m, true);
    EXPECT_EQ(failures, 0);
    // Only the failure count is checked exactly here; the count just has to have moved from zero.
    EXPECT_GT(count, 0);
}
