/*
 * Tests the business registry, kept in data/user.db, which lists businesses, each with its own
 * database file and normally one marked active. The tests cover the first start and the creation
 * of per-business directories from names. They also cover activation, which switches the database
 * later requests use and survives a restart, and renaming. Further tests cover adoption of a
 * legacy quorvel.db from the base directory, stored paths that follow a moved base directory,
 * running with no active business, and deletes that remove only program-made folders under data.
 * stored_db_path reads the registry directly to see the stored path rather than the answered one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;
namespace fs = std::filesystem;

namespace {

// Returns the db_path column exactly as stored, or an empty string when no row has that id. The
// delete tests use the empty string to show a row is gone.
std::string stored_db_path(const fs::path& base, long long id) {
    Connection conn(base / "data" / "user.db");
    auto stmt = conn.prepare("SELECT db_path FROM businesses WHERE id = ?");
    // Casts the id to int64_t to match the integer bind.
    stmt.bind(1, static_cast<int64_t>(id));
    return stmt.step() ? stmt.get_text(0) : "";
}

}  // namespace

TEST(Businesses, FirstStartRegistersMyBusinessActiveWithARelativeStoredPath) {
    TestServer server;
    auto res = server.get("/api/businesses");
    ASSERT_EQ(res.status, 200);
    // The answered db_path is absolute under the base directory, while the stored one checked
    // below is relative to it.
    const json expected = json::array({{{"id", 1},
                                        {"name", "My Business"},
                                        {"db_path", (server.base_dir() / "data/default/quorvel.db").string()},
                                        {"is_active", true}}});
    EXPECT_EQ(res.json_body(), expected);
    EXPECT_EQ(server.get("/api/businesses/active").json_body(), expected[0]);
    // The stored path is relative to the base directory, which is what lets paths follow a moved
    // base directory.
    EXPECT_EQ(stored_db_path(server.base_dir(), 1), "data/default/quorvel.db");
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/default/quorvel.db"));
    // Keys in the order of the response record.
    EXPECT_EQ(res.body.find("{\"id\":1,\"name\":"), 1u) << res.body;
}

TEST(Businesses, CreateMakesUniqueDirectoriesAndLeavesTheActiveOneAlone) {
    TestServer server;
    struct Case {
        const char* name;
        const char* dir;
    };
    // Directory names come from the business name: lower case, dots and other punctuation dropped,
    // spaces turned into underscores, and letters with diacritics kept. A taken name gets _1, and
    // a name that leaves nothing at all becomes _1.
    const Case cases[] = {{"Acme", "acme"}, {"Acme", "acme_1"}, {"!!!", "_1"}, {"Firma Ștefan S.R.L.", "firma_ștefan_srl"}};
    long long id = 1;
    for (const auto& c : cases) {
        auto res = server.post("/api/businesses", json{{"name", c.name}});
        ASSERT_EQ(res.status, 201) << res.body;
        auto body = res.json_body();
        // Ids count on from the first business, 1, so the four creations take ids 2 to 5.
        EXPECT_EQ(body["id"], ++id);
        EXPECT_EQ(body["name"], c.name);
        EXPECT_EQ(body["is_active"], false);
        const fs::path db = server.base_dir() / "data" / c.dir / "quorvel.db";
        EXPECT_EQ(body["db_path"], db.string());
        EXPECT_TRUE(fs::exists(db)) << "the new database is created and upgraded";
    }
    // Creating a business never changes the active one. The list then holds the first business
    // plus the four created, five in all.
    EXPECT_EQ(server.get("/api/businesses/active").json_body()["id"], 1);
    EXPECT_EQ(server.get("/api/businesses").json_body().size(), 5u);
}

TEST(Businesses, ActivateSwitchesTheDatabaseThatRequestsUse) {
    TestServer server;
    auto created = server.post("/api/businesses", json{{"name", "Second"}}).json_body();
    const long long id = created["id"];
    // Give the new business a last sync time of its own, directly in its file.
    {
        // Opens the new business's file directly, so its app_state row 1 holds a sync time that
        // the active business lacks.
        Connection conn(created["db_path"].get<std::string>());
        conn.exec("INSERT INTO app_state (id, last_efactura_sync, created_at, updated_at) "
                  "VALUES (1, '2025-07-20T11:22:00+00:00', 'x', 'x')");
    }
    // Before activation, requests still use business 1, whose app_state has no sync time.
    EXPECT_EQ(server.get("/api/app-settings").json_body()["last_efactura_sync"], nullptr);

    auto activated = server.post("/api/businesses/" + std::to_string(id) + "/activate", nullptr);
    ASSERT_EQ(activated.status, 200) << activated.body;
    EXPECT_EQ(activated.json_body()["is_active"], true);
    // After activation, the same endpoint reads the new business's file.
    EXPECT_EQ(server.get("/api/app-settings").json_body()["last_efactura_sync"], "2025-07-20T11:22:00+00:00");
    auto all = server.get("/api/businesses").json_body();
    EXPECT_EQ(all[0]["is_active"], false);
    EXPECT_EQ(all[1]["is_active"], true);

    // The choice survives a restart.
    const fs::path base = server.base_dir();
    server.stop();
    // A new server on the same base directory must read the active choice from the registry.
    TestServer again({.base_dir = base});
    EXPECT_EQ(again.get("/api/businesses/active").json_body()["id"], id);
    EXPECT_EQ(again.get("/api/app-settings").json_body()["last_efactura_sync"], "2025-07-20T11:22:00+00:00");
}

TEST(Businesses, UnknownIdsAnswer404) {
    TestServer server;
    auto activate = server.post("/api/businesses/99/activate", nullptr);
    EXPECT_EQ(activate.status, 404);
    // Activate and rename both answer 404 with the same detail for an id that is not registered.
    EXPECT_EQ(activate.json_body(), (json{{"detail", "Business 99 not found"}}));
    auto rename = server.put("/api/businesses/99", json{{"name", "X"}});
    EXPECT_EQ(rename.status, 404);
    EXPECT_EQ(rename.json_body(), (json{{"detail", "Business 99 not found"}}));
}

TEST(Businesses, RenameKeepsTheDirectory) {
    TestServer server;
    auto res = server.put("/api/businesses/1", json{{"name", "Renamed S.R.L."}});
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.json_body()["name"], "Renamed S.R.L.");
    // Renaming changes only the name, and db_path keeps pointing at the default directory.
    EXPECT_EQ(res.json_body()["db_path"], (server.base_dir() / "data/default/quorvel.db").string());
    EXPECT_EQ(server.get("/api/businesses").json_body()[0]["name"], "Renamed S.R.L.");
}

TEST(Businesses, LegacyDatabaseIsAdoptedUnderItsCompanyName) {
    TempDir base;
    {
        // Builds a legacy database in the base directory, with a company name in its settings and
        // an extra table, to be adopted at start.
        Connection legacy(base.path() / "quorvel.db");
        legacy.exec("CREATE TABLE business_settings (id INTEGER PRIMARY KEY, company_name TEXT)");
        legacy.exec("INSERT INTO business_settings VALUES (1, 'Acme Consulting S.R.L.')");
        legacy.exec("CREATE TABLE old_rows (v TEXT); INSERT INTO old_rows VALUES ('kept')");
        // Switches off WAL so every write sits in the main file before its size is taken.
        legacy.exec("PRAGMA journal_mode=DELETE");
    }
    const auto legacy_size = fs::file_size(base.path() / "quorvel.db");
    TestServer server({.base_dir = base.path()});
    auto active = server.get("/api/businesses/active").json_body();
    EXPECT_EQ(active["name"], "Acme Consulting S.R.L.");
    // The company name from business_settings becomes the business name and, once turned into a
    // folder name, the directory name.
    const fs::path adopted = base.path() / "data/acme_consulting_srl/quorvel.db";
    EXPECT_EQ(active["db_path"], adopted.string());
    EXPECT_NE(server.output().find("Registered legacy business 'Acme Consulting S.R.L.'"), std::string::npos);
    // The legacy file stays where it was, unchanged; the copy carries its rows and the new schema.
    EXPECT_EQ(fs::file_size(base.path() / "quorvel.db"), legacy_size);
    // Stops the server before the copy is opened directly.
    server.stop();
    Connection copy(adopted);
    auto stmt = copy.prepare("SELECT v FROM old_rows");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.get_text(0), "kept");
    // app_state exists only after the upgrade, so preparing a query on it shows the copy was
    // migrated.
    EXPECT_NO_THROW(copy.prepare("SELECT count(*) FROM app_state").step());
}

TEST(Businesses, LegacyDatabaseWithoutSettingsIsAdoptedAsMyBusiness) {
    TempDir base;
    // A legacy file with no business_settings table is adopted as My Business, under
    // data/my_business rather than data/default.
    Connection(base.path() / "quorvel.db").exec("CREATE TABLE other (v TEXT)");
    TestServer server({.base_dir = base.path()});
    auto active = server.get("/api/businesses/active").json_body();
    EXPECT_EQ(active["name"], "My Business");
    EXPECT_EQ(active["db_path"], (base.path() / "data/my_business/quorvel.db").string());
}

// A stray file that is no database must not stop every start of the program.
TEST(Businesses, LegacyFileThatIsNoDatabaseIsLeftAloneAndANewBusinessStarts) {
    TempDir base;
    // A text file sits in place of the legacy database. The start must skip it and make the
    // default business instead.
    std::ofstream(base.path() / "quorvel.db") << "this is not a database";
    TestServer server({.base_dir = base.path()});
    auto active = server.get("/api/businesses/active").json_body();
    EXPECT_EQ(active["name"], "My Business");
    EXPECT_EQ(active["db_path"], (base.path() / "data/default/quorvel.db").string());
    EXPECT_EQ(server.get("/api/clients").status, 200);
}

TEST(Businesses, PathsFollowTheBaseDirectoryWhenItMoves) {
    TempDir root;
    const fs::path first = root.path() / "first";
    fs::create_directories(first);
    {
        TestServer server({.base_dir = first});
        // Creates a second business so that two stored paths are checked after the move.
        server.post("/api/businesses", json{{"name", "Moved"}});
    }
    const fs::path second = root.path() / "second";
    // Renaming the base directory moves every file, and the stored relative db_path values resolve
    // against the new base.
    fs::rename(first, second);
    TestServer server({.base_dir = second});
    auto all = server.get("/api/businesses").json_body();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["db_path"], (second / "data/default/quorvel.db").string());
    EXPECT_EQ(all[1]["db_path"], (second / "data/moved/quorvel.db").string());
}

TEST(Businesses, WithoutAnActiveBusinessTheRegistryWorksAndDatabaseRequestsFail) {
    TempDir base;
    { TestServer first({.base_dir = base.path()}); }
    // Clears every active flag directly in the registry so the next start finds no active
    // business.
    Connection(base.path() / "data/user.db").exec("UPDATE businesses SET is_active = 0");

    TestServer server({.base_dir = base.path()});
    EXPECT_EQ(server.get("/api/businesses/active").json_body(), json(nullptr));
    EXPECT_EQ(server.get("/api/businesses").status, 200);
    auto needs_db = server.get("/api/clients");
    EXPECT_EQ(needs_db.status, 500);
    // Endpoints that need a database answer 500 with a plain-text body rather than JSON.
    EXPECT_EQ(needs_db.body, "No active business database. Call switch() first.");
    // Activating one brings the database back.
    ASSERT_EQ(server.post("/api/businesses/1/activate", nullptr).status, 200);
    EXPECT_EQ(server.get("/api/clients").status, 200);
}

TEST(Businesses, DeleteRefusesUnknownAndActiveBusinessesAndKeepsThemIntact) {
    TestServer server;
    // Takes a snapshot of the registry, compared after the refused deletes to show nothing
    // changed.
    const json before = server.get("/api/businesses").json_body();
    struct Case {
        const char* path;
        int status;
        const char* detail;
    };
    // An unknown id answers 404 and the active business answers 409, each with its own detail.
    const Case cases[] = {
        {"/api/businesses/99", 404, "Business 99 not found"},
        {"/api/businesses/1", 409, "Cannot delete the active business. Switch to another business first."},
    };
    for (const auto& c : cases) {
        auto res = server.del(c.path);
        EXPECT_EQ(res.status, c.status) << c.path;
        EXPECT_EQ(res.json_body(), (json{{"detail", c.detail}})) << c.path;
    }
    // A non-numeric id fails path validation with 422.
    EXPECT_EQ(server.del("/api/businesses/abc").status, 422);
    EXPECT_EQ(server.get("/api/businesses").json_body(), before);
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/default/quorvel.db"));
    EXPECT_EQ(server.get("/api/clients").status, 200);
}

TEST(Businesses, DeleteRemovesTheRowAndItsDirectoryOnly) {
    TestServer server;
    const json doomed = server.post("/api/businesses", json{{"name", "Doomed"}}).json_body();
    const json kept = server.post("/api/businesses", json{{"name", "Kept"}}).json_body();
    const fs::path doomed_dir = server.base_dir() / "data/doomed";
    // A stray file in the doomed directory shows that the whole folder is removed, not just its
    // database.
    std::ofstream(doomed_dir / "stored.pdf") << "a stored document";
    ASSERT_TRUE(fs::exists(doomed_dir / "quorvel.db"));

    const std::string path = "/api/businesses/" + std::to_string(doomed["id"].get<long long>());
    auto res = server.del(path);
    EXPECT_EQ(res.status, 204) << res.body;
    // A 204 answer carries no body.
    EXPECT_TRUE(res.body.empty());

    EXPECT_FALSE(fs::exists(doomed_dir));
    EXPECT_EQ(stored_db_path(server.base_dir(), doomed["id"]), "") << "the registry row is gone";
    const json all = server.get("/api/businesses").json_body();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["id"], 1);
    EXPECT_EQ(all[0]["is_active"], true);
    // The kept business is listed exactly as it was answered at creation.
    EXPECT_EQ(all[1], kept);
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/default/quorvel.db"));
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/kept/quorvel.db"));
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/user.db"));

    // Gone means gone: a second delete finds nothing, and the kept one can still be used.
    EXPECT_EQ(server.del(path).status, 404);
    // The kept business can still be activated after its sibling's folder was removed.
    EXPECT_EQ(server.post("/api/businesses/" + std::to_string(kept["id"].get<long long>()) + "/activate", nullptr).status,
              200);
    EXPECT_EQ(server.get("/api/clients").status, 200);
}

// Only folders the program made inside data/ are removed; a database kept elsewhere is the user's.
TEST(Businesses, DeleteLeavesADatabaseOutsideTheDataFolderOnDisk) {
    TempDir outside;
    TestServer server;
    struct Case {
        fs::path db;
        std::string stored;
    };
    // Covers three places outside any program-made folder: an absolute path elsewhere, a file
    // directly in the base directory, and a loose file straight inside data. Each stored path is
    // written the way the registry holds it.
    const Case cases[] = {
        {outside.path() / "elsewhere" / "quorvel.db", (outside.path() / "elsewhere" / "quorvel.db").string()},
        {server.base_dir() / "quorvel_extra.db", "quorvel_extra.db"},
        {server.base_dir() / "data" / "loose.db", "data/loose.db"},
    };
    for (const auto& c : cases) {
        fs::create_directories(c.db.parent_path());
        Connection(c.db).exec("CREATE TABLE kept (v TEXT)");
        long long id;
        {
            Connection registry(server.base_dir() / "data" / "user.db");
            // Inserts an inactive registry row pointing at that file directly, because the create
            // endpoint would place its database in a new folder under data instead.
            registry.prepare("INSERT INTO businesses (name, db_path, is_active, created_at, updated_at) "
                             "VALUES ('Elsewhere', ?, 0, 'x', 'x')")
                .bind_all(c.stored)
                .run();
            id = registry.last_insert_rowid();
        }
        auto res = server.del("/api/businesses/" + std::to_string(id));
        EXPECT_EQ(res.status, 204) << c.stored << " " << res.body;
        EXPECT_EQ(stored_db_path(server.base_dir(), id), "") << c.stored;
        // The registry row is gone, yet the file stays because it is not in a folder of its own
        // under data.
        EXPECT_TRUE(fs::exists(c.db)) << c.stored;
    }
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/user.db"));
    EXPECT_TRUE(fs::exists(server.base_dir() / "data/default/quorvel.db"));
}
