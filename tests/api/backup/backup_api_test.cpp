/*
 * Tests backup export and restore through the API. Export must answer every file of the data
 * directory except database log files, as a deflated zip whose databases open alone, and then
 * record the backup time. Restore must replace the whole data directory with the backup's. It must
 * refuse broken archives or entries that would land outside the data directory with a 400 and
 * leave the data untouched. When the server is killed between renames, the next start must bring
 * back the previous data. The helpers read zips with libzip, forge a symlink entry, list files,
 * and make clients and documents.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"
#include "support/zip_fixture.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// One archive entry's bytes and whether it was stored with deflate.
struct Entry {
    std::string content;
    bool deflated = false;
};

// The entries of an archive received as bytes, read with libzip.
std::map<std::string, Entry> zip_entries(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 tells libzip not to free the buffer, so bytes must outlive the archive, which holds
    // here because it is the function's argument.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    // When opening fails, the source is still the caller's and is freed here. On success the
    // archive owns it and zip_discard releases both.
    if (!archive) {
        if (source) zip_source_free(source);
        ADD_FAILURE() << "the answer is no zip archive";
        return {};
    }
    std::map<std::string, Entry> out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        std::string content(st.size, '\0');
        // Reads the whole entry by its stated size; a short read fails the check and names the
        // entry.
        EXPECT_EQ(zip_fread(file, content.data(), content.size()), static_cast<zip_int64_t>(st.size)) << st.name;
        zip_fclose(file);
        // Entries are keyed by name, so the map iterates in sorted order.
        out[st.name] = {std::move(content), st.comp_method == ZIP_CM_DEFLATE};
    }
    zip_discard(archive);
    return out;
}

// An archive with one entry marked as a symbolic link to a file outside.
std::string zip_with_symlink(const std::string& name, const std::string& target) {
    TempDir dir;
    const auto path = dir.path() / "link.zip";
    // Writes a normal zip with user.db first, so the link is its only fault, then reopens it to
    // mark the entry.
    write_zip(path, {{"user.db", "x"}, {name, target}});
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &code);
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    // Unix keeps the file mode in the upper 16 bits of the external attributes. S_IFLNK marks a
    // symbolic link, whose content is the target path.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    zip_close(archive);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> files_under(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).generic_string());
    // Sorted relative paths with forward slashes, so they compare directly with the sorted zip
    // names.
    std::sort(out.begin(), out.end());
    return out;
}

long long make_client(TestServer& server, const std::string& name) {
    auto res = server.post("/api/clients", {{"name", name}, {"address", "Str. Lungă 1"}});
    EXPECT_EQ(res.status, 200) << res.body;
    return res.json_body()["id"];
}

std::vector<std::string> client_names(TestServer& server) {
    std::vector<std::string> names;
    const json list = server.get("/api/clients").json_body();
    // Sorted, so comparisons do not depend on the listing's order.
    for (const auto& c : list["clients"]) names.push_back(c["name"]);
    std::sort(names.begin(), names.end());
    return names;
}

std::string upload_document(TestServer& server, long long client, const std::string& filename,
                            const std::string& content) {
    auto res = server.upload("/api/clients/" + std::to_string(client) + "/documents", filename, content);
    EXPECT_EQ(res.status, 200) << res.body;
    return std::to_string(res.json_body()["id"].get<long long>());
}

std::string random_bytes(size_t size, unsigned seed) {
    std::string out(size, '\0');
    for (auto& c : out) {
        // A linear congruential step per byte, taking the bits from 16 upward of the 32-bit state,
        // so the same seed always gives the same bytes.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return out;
}

// The server lets go of an answer's file just after its last byte left.
bool becomes_empty(const fs::path& dir) {
    // Polls up to 100 times at 50 ms, about 5 seconds, before giving the final answer.
    for (int i = 0; i < 100 && !fs::is_empty(dir); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::is_empty(dir);
}

void expect_no_restore_leftovers(const fs::path& base) {
    // Neither the staging directory nor the set-aside directory may survive a restore, finished or
    // refused.
    EXPECT_FALSE(fs::exists(base / "data.restoring"));
    EXPECT_FALSE(fs::exists(base / "data.previous"));
}

}  // namespace

TEST(Backup, ExportAnswersEveryFileOfTheDataDirectoryAsADeflatedZip) {
    TestServer server;
    const long long acme = make_client(server, "ACME SRL");
    // 300000 random bytes, checked back byte for byte after the round trip.
    const std::string report = random_bytes(300000, 1);
    upload_document(server, acme, "report.pdf", report);
    // A second business is created and activated, so its files land in their own directory beside
    // default.
    const long long second = server.post("/api/businesses", {{"name", "Second Firm"}}).json_body()["id"];
    ASSERT_EQ(server.post("/api/businesses/" + std::to_string(second) + "/activate", nullptr).status, 200);
    upload_document(server, make_client(server, "Beta"), "note.txt", "second business note");
    // Before any export there is no backup time.
    EXPECT_EQ(server.get("/api/backup/status").json_body(), (json{{"last_backup", nullptr}}));

    auto res = server.post("/api/backup/export", nullptr);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.header("Content-Type"), "application/zip");
    EXPECT_EQ(res.header("Content-Length"), std::to_string(res.body.size()));
    EXPECT_TRUE(std::regex_match(res.header("Content-Disposition"),
                                 std::regex(R"(attachment; filename=Quorvel_backup_\d\d_\d\d_\d{4}_\d\d_\d\d\.zip)")))
        << res.header("Content-Disposition");

    const auto entries = zip_entries(res.body);
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries) {
        names.push_back(name);
        // Every entry must be stored with deflate, even the random report.
        EXPECT_TRUE(entry.deflated) << name;
    }
    for (const char* expected : {"user.db", "default/quorvel.db", "second_firm/quorvel.db"})
        EXPECT_TRUE(entries.count(expected)) << expected;
    EXPECT_EQ(entries.at("default/clients/" + std::to_string(acme) + "/report.pdf").content, report);
    // Every file but the databases' logs, whose content the consistent copies hold; no folders.
    std::vector<std::string> expected;
    // The expected names come from the disk itself, so any new file under data must be in the
    // archive too.
    for (const auto& name : files_under(server.base_dir() / "data"))
        if (!std::regex_search(name, std::regex(R"(\.db-(wal|shm|journal)$)"))) expected.push_back(name);
    EXPECT_EQ(names, expected);
    {
        // The business database alone, without any log beside it, holds the client just made.
        TempDir alone;
        // Written alone to a fresh directory, the copy must open and hold the client, so it does
        // not depend on a -wal file.
        std::ofstream(alone.path() / "quorvel.db", std::ios::binary) << entries.at("default/quorvel.db").content;
        quorvel::db::Connection copy(alone.path() / "quorvel.db");
        auto stmt = copy.prepare("SELECT count(*) FROM clients WHERE name = 'ACME SRL'");
        ASSERT_TRUE(stmt.step());
        EXPECT_EQ(stmt.get_int(0), 1);
    }
    EXPECT_TRUE(becomes_empty(server.base_dir() / "tmp")) << "the archive's temporary file goes once sent";

    // The time is recorded after the archive was made: the registry inside still has none.
    const json status = server.get("/api/backup/status").json_body();
    ASSERT_TRUE(status["last_backup"].is_string()) << status.dump();
    // The time must be an ISO date and time with an offset and an optional fraction.
    EXPECT_TRUE(std::regex_match(status["last_backup"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?[+-]\d\d:\d\d)")));
    TempDir unpacked;
    for (const auto& [name, entry] : entries) {
        // Only names starting with user.db are unpacked. The registry copy inside was made before
        // the time was recorded, so its last_backup is absent or null.
        if (name.rfind("user.db", 0) != 0) continue;
        std::ofstream(unpacked.path() / name, std::ios::binary) << entry.content;
    }
    quorvel::db::Connection registry(unpacked.path() / "user.db");
    auto stmt = registry.prepare("SELECT last_backup FROM user_meta WHERE id = 1");
    EXPECT_TRUE(!stmt.step() || stmt.is_null(0));
}

TEST(Backup, RestorePutsBackTheDataOfTheBackup) {
    TestServer server;
    const long long acme = make_client(server, "Before SRL");
    const std::string doc = upload_document(server, acme, "contract.pdf", "the contract as it was");
    auto backup = server.post("/api/backup/export", nullptr);
    ASSERT_EQ(backup.status, 200);

    // Changes after the backup: all of them go.
    make_client(server, "After SRL");
    ASSERT_EQ(server.put("/api/businesses/1", {{"name", "Renamed"}}).status, 200);
    const long long third = server.post("/api/businesses", {{"name", "Third"}}).json_body()["id"];
    ASSERT_EQ(server.post("/api/businesses/" + std::to_string(third) + "/activate", nullptr).status, 200);

    auto res = server.upload("/api/backup/restore", "backup.zip", backup.body);
    ASSERT_EQ(res.status, 200) << res.body;
    // The answer lists the restored businesses, with the default name back in place of Renamed.
    EXPECT_EQ(res.json_body(), (json{{"status", "restored"}, {"businesses", json::array({"My Business"})}}));
    auto businesses = server.get("/api/businesses").json_body();
    ASSERT_EQ(businesses.size(), 1u) << businesses.dump();
    EXPECT_EQ(businesses[0]["is_active"], true);
    EXPECT_EQ(client_names(server), std::vector<std::string>{"Before SRL"});
    auto download = server.get("/api/clients/" + std::to_string(acme) + "/documents/" + doc + "/download");
    EXPECT_EQ(download.body, "the contract as it was");
    EXPECT_FALSE(fs::exists(server.base_dir() / "data/third")) << "the data directory is the backup's, whole";
    expect_no_restore_leftovers(server.base_dir());
    EXPECT_TRUE(server.output_has("Backup restored to " + (server.base_dir() / "data").string()));

    // And the restored data takes writes.
    make_client(server, "Later SRL");
    EXPECT_EQ(client_names(server).size(), 2u);
}

TEST(Backup, RefusedRestoresLeaveTheDataAsItWas) {
    TestServer server;
    make_client(server, "Kept SRL");
    const std::string backup = server.post("/api/backup/export", nullptr).body;
    ASSERT_FALSE(backup.empty());

    struct Case {
        const char* what;
        std::string upload;
        std::string detail;
    };
    // One case for each kind of archive fault: unreadable zips, a missing or unusable user.db at
    // the root, entries that climb out, absolute paths with either slash, a drive letter and a
    // symlink. Each must answer 400 with its exact detail.
    const std::vector<Case> cases = {
        {"not a zip", "just some text", "Uploaded file is not a valid zip archive"},
        {"truncated", backup.substr(0, backup.size() / 2), "Uploaded file is not a valid zip archive"},
        {"no registry", zip_bytes({{"default/quorvel.db", "x"}}), "Invalid backup: user.db not found in archive"},
        {"registry in a folder", zip_bytes({{"nested/user.db", "x"}}), "Invalid backup: user.db not found in archive"},
        {"registry no database", zip_bytes({{"user.db", "not a database at all"}}),
         "Invalid backup: user.db is not a database"},
        {"parent", zip_bytes({{"user.db", "x"}, {"../evil", "x"}}),
         "Invalid backup: entry '../evil' climbs out of the data directory"},
        {"parent deeper", zip_bytes({{"user.db", "x"}, {"default/../../evil", "x"}}),
         "Invalid backup: entry 'default/../../evil' climbs out of the data directory"},
        {"backslash parent", zip_bytes({{"user.db", "x"}, {"..\\evil", "x"}}),
         "Invalid backup: entry '..\\evil' climbs out of the data directory"},
        {"absolute", zip_bytes({{"user.db", "x"}, {"/abs", "x"}}), "Invalid backup: entry '/abs' has an absolute path"},
        {"backslash absolute", zip_bytes({{"user.db", "x"}, {"\\abs", "x"}}),
         "Invalid backup: entry '\\abs' has an absolute path"},
        {"drive", zip_bytes({{"user.db", "x"}, {"C:\\x", "x"}}), "Invalid backup: entry 'C:\\x' names a drive"},
        {"symlink", zip_with_symlink("default/link", "/etc/passwd"),
         "Invalid backup: entry 'default/link' is a symbolic link"},
    };
    // A snapshot of the data files, compared again after all the refusals.
    const auto before = files_under(server.base_dir() / "data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = server.upload("/api/backup/restore", "backup.zip", c.upload);
        EXPECT_EQ(res.status, 400) << res.body;
        EXPECT_EQ(res.json_body(), (json{{"detail", c.detail}}));
        EXPECT_EQ(client_names(server), std::vector<std::string>{"Kept SRL"}) << "still open and usable";
        expect_no_restore_leftovers(server.base_dir());
        // No entry may land beside or above the base directory.
        EXPECT_FALSE(fs::exists(server.base_dir() / "evil"));
        EXPECT_FALSE(fs::exists(server.base_dir().parent_path() / "evil"));
    }
    EXPECT_EQ(files_under(server.base_dir() / "data"), before);
    EXPECT_EQ(server.get("/api/businesses").json_body().size(), 1u);
    // After all the refusals, the genuine backup still restores.
    EXPECT_EQ(server.upload("/api/backup/restore", "backup.zip", backup).status, 200) << "the real one still goes in";
}

TEST(Backup, RestoreWithoutTheFileFieldFailsValidation) {
    TestServer server;
    // The file is sent in a field named other, so the expected file field is missing.
    auto res = server.upload("/api/backup/restore", "backup.zip", "x", "other");
    EXPECT_EQ(res.status, 422) << res.body;
}

TEST(Backup, ARestoreStoppedBetweenTheRenamesKeepsThePreviousData) {
    TempDir base;
    std::string backup;
    {
        // First run: one client before the export and one after, so the data on disk differs from
        // the backup.
        TestServer server(TestServer::Options{.base_dir = base.path()});
        make_client(server, "Old SRL");
        backup = server.post("/api/backup/export", nullptr).body;
        make_client(server, "Newer SRL");
    }
    {
        // The environment variable makes the server stop at the named restore step, after the data
        // directory was set aside.
        TestServer doomed(TestServer::Options{.env = {{"QUORVEL_TEST_CRASH_AT", "restore-data-set-aside"}},
                                              .base_dir = base.path()});
        // -1 means no answer came back; the expected exit code is 128 plus SIGKILL.
        EXPECT_EQ(doomed.upload("/api/backup/restore", "backup.zip", backup).status, -1);
        EXPECT_EQ(doomed.wait_exit(), 128 + SIGKILL);
    }
    EXPECT_FALSE(fs::exists(base.path() / "data")) << "stopped with the data set aside";
    // With data missing on disk, this fresh start must bring back the data as it was before the
    // restore.
    TestServer server(TestServer::Options{.base_dir = base.path()});
    // Both clients are present, not just the backup's one, so the previous data came back rather
    // than the backup.
    EXPECT_EQ(client_names(server), (std::vector<std::string>{"Newer SRL", "Old SRL"}));
    expect_no_restore_leftovers(base.path());
}
