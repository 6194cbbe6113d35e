/*
 * Tests how the server chooses and opens a business database at start and on activation when a
 * database file cannot be opened. break_database overwrites a file with junk after removing its
 * side files. Tests start a server, break a file, then restart on the same base directory. They
 * then check which business is active, whether database requests still work, and the
 * startup_warning reported through app-settings. The last test shows that a failed start exits
 * with 1 without its port ever accepting a connection.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;
namespace fs = std::filesystem;

namespace {

// Replaces a business database with bytes SQLite refuses to open.
void break_database(const fs::path& db) {
    // Removes the -wal and -shm files so that only the junk main file is left for SQLite to find.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(db.string() + suffix);
    // 8192 bytes of 'x' leave a file with no valid SQLite header.
    std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
}

json businesses(TestServer& server) { return server.get("/api/businesses").json_body(); }

long long active_id(TestServer& server) {
    auto active = server.get("/api/businesses/active").json_body();
    // 0 stands for no active business, since the active endpoint answers null in that case.
    return active.is_null() ? 0 : active["id"].get<long long>();
}

}  // namespace

TEST(BusinessStartup, AFailedActivationLeavesThePreviousBusinessActive) {
    TestServer server;
    auto second = server.post("/api/businesses", json{{"name", "Second"}}).json_body();
    // Breaks Second's file while business 1 stays active, so the activation below fails when it
    // tries to open that file.
    break_database(second["db_path"].get<std::string>());

    auto res = server.post("/api/businesses/" + std::to_string(second["id"].get<long long>()) + "/activate", nullptr);
    EXPECT_EQ(res.status, 500);
    // The activation failed, so the registry must still name business 1 and requests must still
    // reach its database.
    EXPECT_EQ(active_id(server), 1) << "the registry keeps the business whose database is in use";
    EXPECT_EQ(server.get("/api/clients").status, 200);

    // And the next start opens that one, without any warning.
    const fs::path base = server.base_dir();
    server.stop();
    TestServer again({.base_dir = base});
    EXPECT_EQ(active_id(again), 1);
    // A failed activation leaves no warning behind, unlike a failed start.
    EXPECT_EQ(again.get("/api/app-settings").json_body()["startup_warning"], nullptr);
}

TEST(BusinessStartup, ABrokenActiveBusinessStartsOnAnotherAndCanBeDeleted) {
    TempDir base;
    fs::path broken;
    {
        TestServer first({.base_dir = base.path()});
        ASSERT_EQ(first.post("/api/businesses", json{{"name", "Second"}}).status, 201);
        // The active business is still business 1, My Business, so its file is the one that gets
        // broken.
        broken = first.get("/api/businesses/active").json_body()["db_path"].get<std::string>();
    }
    break_database(broken);

    TestServer server({.base_dir = base.path()});
    // Business 1 cannot be opened, so the start falls back to the other registered business,
    // Second, with id 2.
    EXPECT_EQ(active_id(server), 2);
    EXPECT_EQ(server.get("/api/clients").status, 200);
    auto state = server.get("/api/app-settings").json_body();
    const std::string warning = state["startup_warning"];
    EXPECT_NE(warning.find("The database of business 'My Business' could not be opened"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Started with business 'Second' instead."), std::string::npos) << warning;
    // The same failure is also written to the server's output.
    EXPECT_NE(server.output().find("Could not open the active business 'My Business'"), std::string::npos);

    // The broken one is no longer active, so the user can delete it; the warning goes with it.
    ASSERT_EQ(server.del("/api/businesses/1").status, 204);
    EXPECT_EQ(server.get("/api/app-settings").json_body()["startup_warning"], nullptr);
}

TEST(BusinessStartup, WhenNoBusinessOpensTheProgramStartsWithNone) {
    TempDir base;
    fs::path broken;
    {
        TestServer first({.base_dir = base.path()});
        // Only My Business exists, so breaking its file leaves nothing to fall back to.
        broken = first.get("/api/businesses/active").json_body()["db_path"].get<std::string>();
    }
    break_database(broken);

    TestServer server({.base_dir = base.path()});
    // With nothing opened, no business is active and the list marks business 1 inactive.
    EXPECT_EQ(active_id(server), 0);
    EXPECT_EQ(businesses(server)[0]["is_active"], false);
    auto state = server.get("/api/app-settings");
    ASSERT_EQ(state.status, 200) << state.body;
    // app-settings still answers 200, with a null sync time, even though no database is open.
    EXPECT_EQ(state.json_body()["last_efactura_sync"], nullptr);
    EXPECT_NE(state.json_body()["startup_warning"].get<std::string>().find("No other business could be opened."),
              std::string::npos);
    // A new business can be made and opened from here.
    auto created = server.post("/api/businesses", json{{"name", "Fresh"}}).json_body();
    ASSERT_EQ(server.post("/api/businesses/" + std::to_string(created["id"].get<long long>()) + "/activate", nullptr).status, 200);
    EXPECT_EQ(server.get("/api/clients").status, 200);
}

TEST(BusinessStartup, APortListensOnlyAfterTheStartSucceeded) {
    // A registry file that is no database fails the start-up action.
    TempDir base;
    // data/user.db is the registry file, and junk there makes the start-up fail.
    fs::create_directories(base.path() / "data");
    std::ofstream(base.path() / "data" / "user.db", std::ios::binary) << std::string(8192, 'x');

    // Binds a loopback socket to port 0 to get a free port number, then closes it so the server
    // can take that port.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(probe);

    std::atomic<bool> done{false};
    std::atomic<int> accepted{0};
    // Keeps trying to connect until the server has exited. Any successful connect means the port
    // listened during the failed start.
    std::thread knocker([&] {
        while (!done) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) ++accepted;
            ::close(fd);
        }
    });
    TestServer::Options options;
    options.base_dir = base.path();
    options.expect_start = false;
    // ntohs turns the port from network byte order back into the number passed on the command
    // line.
    options.args = {"--port", std::to_string(ntohs(addr.sin_port))};
    TestServer server(options);
    // The server is expected to exit rather than start, so the test waits for its exit code.
    EXPECT_EQ(server.wait_exit(), 1);
    // done is set only after the exit, so the knocker keeps trying for the whole life of the
    // server process.
    done = true;
    knocker.join();
    EXPECT_EQ(accepted, 0) << "a start that fails never accepts a connection";
    EXPECT_NE(server.output().find("✗ Server startup failed:"), std::string::npos) << server.output();
}
