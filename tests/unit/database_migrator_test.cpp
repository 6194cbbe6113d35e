/*
 * Checks the migrator, which applies numbered SQL step files to a SQLite database and records each
 * applied step name in schema_migrations. The fixture writes steps into a temporary folder, runs a
 * fresh migrator against the database path, and reads back the applied names and the schema text.
 * The last test runs the migrator without a steps folder argument and checks every resulting table
 * for the shared timestamp columns.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "adapters/database_migrator/database_migrator.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/database/sqlite.h"
#include "support/temp_dir.h"

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

class MigratorTest : public ::testing::Test {
protected:
    void write_step(const std::string& name, const std::string& sql) {
        fs::create_directories(steps_);
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before any migration reads it.
        std::ofstream(steps_ / name) << sql;
    }
    // A new migrator on each call means repeated calls exercise reopening an existing database
    // rather than reusing state.
    void migrate() { DatabaseMigrator(db::sqlite_url(db_path_), steps_).run_migrations(); }
    std::vector<std::string> applied() {
        db::Connection conn(db_path_);
        auto stmt = conn.prepare("SELECT name FROM schema_migrations ORDER BY version");
        std::vector<std::string> out;
        while (stmt.step()) out.push_back(stmt.get_text(0));
        return out;
    }
    std::string schema() {
        db::Connection conn(db_path_);
        // All schema SQL except the bookkeeping table is joined into one string, so equal strings
        // mean an unchanged schema.
        auto stmt = conn.prepare("SELECT group_concat(sql, ';') FROM sqlite_master WHERE name != 'schema_migrations'");
        stmt.step();
        return stmt.get_text(0);
    }

    quorvel::testing::TempDir dir_;
    // `dir_` is declared before these members, so it is already initialised when they derive their
    // paths from it.
    fs::path steps_ = dir_.path() / "steps";
    fs::path db_path_ = dir_.path() / "db" / "quorvel.db";
};

}  // namespace

// Only the folder exists; the database file itself is created by the migration.
TEST_F(MigratorTest, CreatesAMissingFileAtTheLatestSchema) {
    fs::create_directories(db_path_.parent_path());
    write_step("0001_a.sql", "CREATE TABLE a (id INTEGER PRIMARY KEY);");
    write_step("0002_b.sql", "CREATE TABLE b (id INTEGER PRIMARY KEY);");
    migrate();
    EXPECT_EQ(applied(), (std::vector<std::string>{"0001_a.sql", "0002_b.sql"}));
}

TEST_F(MigratorTest, UpgradesAnEarlierVersionKeepingRowsAndIsANoOpWhenCurrent) {
    fs::create_directories(db_path_.parent_path());
    write_step("0001_a.sql", "CREATE TABLE a (id INTEGER PRIMARY KEY, v TEXT);");
    migrate();
    // A row is written between versions to show the later ALTER keeps existing data, and that its
    // default fills the old row.
    db::Connection(db_path_).exec("INSERT INTO a (v) VALUES ('kept')");

    write_step("0002_b.sql", "ALTER TABLE a ADD COLUMN w TEXT DEFAULT 'new';");
    migrate();
    const std::string after_upgrade = schema();
    // A run with no new steps must leave the schema exactly as it was.
    migrate();
    EXPECT_EQ(schema(), after_upgrade);

    db::Connection conn(db_path_);
    auto stmt = conn.prepare("SELECT v, w FROM a");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.get_text(0), "kept");
    EXPECT_EQ(stmt.get_text(1), "new");
}

// Steps are applied by name, not only above the highest applied number. 0010 added after 0020
// still runs, and the listing by version puts it in the middle.
TEST_F(MigratorTest, AppliesAStepMergedLaterWithALowerNumber) {
    fs::create_directories(db_path_.parent_path());
    write_step("0001_a.sql", "CREATE TABLE a (id INTEGER PRIMARY KEY);");
    write_step("0020_c.sql", "CREATE TABLE c (id INTEGER PRIMARY KEY);");
    migrate();
    write_step("0010_b.sql", "CREATE TABLE b (id INTEGER PRIMARY KEY);");
    migrate();
    EXPECT_EQ(applied(), (std::vector<std::string>{"0001_a.sql", "0010_b.sql", "0020_c.sql"}));
}

TEST_F(MigratorTest, AFailingStepLeavesNothingOfItself) {
    fs::create_directories(db_path_.parent_path());
    write_step("0001_a.sql", "CREATE TABLE a (id INTEGER PRIMARY KEY);");
    // The second statement fails because table a already exists. The table created by the first
    // statement must then be undone, and the step must not be recorded.
    write_step("0002_bad.sql", "CREATE TABLE half (id INTEGER); CREATE TABLE a (id INTEGER);");
    EXPECT_THROW(migrate(), std::runtime_error);
    EXPECT_EQ(applied(), (std::vector<std::string>{"0001_a.sql"}));
    EXPECT_EQ(schema().find("half"), std::string::npos);
}

// The steps folder is never created here, and the error must name its path.
TEST_F(MigratorTest, MissingFolderIsNamedInTheError) {
    try {
        migrate();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(steps_.string()), std::string::npos) << e.what();
    }
}

TEST_F(MigratorTest, TwoStepsWithOneNumberAreRefused) {
    write_step("0001_a.sql", "SELECT 1;");
    write_step("0001_b.sql", "SELECT 1;");
    // Two files share the number 0001. `load_steps` rejects them on its own, without any database.
    EXPECT_THROW(DatabaseMigrator::load_steps(steps_), std::runtime_error);
}

TEST(ProductionSchema, EveryTableHasTheCommonTimestampColumns) {
    quorvel::testing::TempDir dir;
    const fs::path db_path = dir.path() / "quorvel.db";
    DatabaseMigrator(db::sqlite_url(db_path)).run_migrations();
    db::Connection conn(db_path);
    auto tables = conn.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "AND name != 'schema_migrations' "
        // Tag rows of an invoice carry only the moment each tag was added.
        "AND name != 'invoice_tags'");
    int count = 0;
    while (tables.step()) {
        const std::string table = tables.get_text(0);
        for (const char* column : {"created_at", "updated_at"}) {
            auto col = conn.prepare("SELECT \"notnull\" FROM pragma_table_info(?) WHERE name = ?");
            col.bind_all(table, column);
            ASSERT_TRUE(col.step()) << table << " lacks " << column;
            EXPECT_EQ(col.get_int(0), 1) << table << "." << column << " must be NOT NULL";
        }
        ++count;
    }
    // This guards against the filter matching no tables, which would let the loop pass with
    // nothing checked.
    EXPECT_GT(count, 0);
}
