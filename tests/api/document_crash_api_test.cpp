// A process killed while it stores a document: after the next start, the document's row and the
// file on disk agree (size, hash, bytes), and nothing of the interrupted write is left behind.
#include <gtest/gtest.h>

#include <csignal>

#include "common/sha256.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// The two versions differ in length, so file_size alone already tells which one survived.
constexpr const char* kFirst = "first version";
constexpr const char* kSecond = "the second, longer version";

// Both uploads carry the filename report.pdf, so a replacement targets the same file on disk.
HttpResult upload(TestServer& server, const std::string& path, const std::string& content) {
    return server.request("POST", path, one_file_form("report.pdf", content), kFormContentType);
}

long long make_client(TestServer& server) {
    auto res = server.post("/api/clients", json{{"name", "ACME"}, {"address", "Str. Lunga 1, Cluj"}});
    EXPECT_EQ(res.status, 200) << res.body;
    return res.json_body().at("id").get<long long>();
}

}  // namespace

TEST(DocumentCrash, AStoreKilledAtAnyStepLeavesRowAndFileInStep) {
    const struct {
        const char* crash_at;
        bool replacing;          // a first version is stored before
        const char* expected;    // what row and file hold after the restart; null: no document
    } cases[] = {
        {"document-file-prepared", true, kFirst},
        {"document-row-saved", true, kSecond},
        {"document-file-prepared", false, nullptr},
        {"document-row-saved", false, kSecond},
    };
    // Each case gets its own TempDir, so no state carries over from one case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.crash_at) + (c.replacing ? ", replacing" : ", new"));
        TempDir base;
        std::string client, docs;
        {
            TestServer server(TestServer::Options{.base_dir = base.path()});
            client = std::to_string(make_client(server));
            docs = "/api/clients/" + client + "/documents";
            if (c.replacing) {
                ASSERT_EQ(upload(server, docs, kFirst).status, 200);
            }
        }
        {
            // QUORVEL_TEST_CRASH_AT makes the process kill itself when storing reaches the named
            // step.
            TestServer doomed(TestServer::Options{.env = {{"QUORVEL_TEST_CRASH_AT", c.crash_at}},
                                                  .base_dir = base.path()});
            // -1 marks a request that got no HTTP answer at all.
            EXPECT_EQ(upload(doomed, docs, kSecond).status, -1) << "the process died before answering";
            // 128 + SIGKILL is the shell-style status of a process killed by that signal.
            EXPECT_EQ(doomed.wait_exit(), 128 + SIGKILL);
        }

        // A third start on the same directory is where recovery has to reconcile the row with the
        // file.
        TestServer server(TestServer::Options{.base_dir = base.path()});
        const json list = server.get(docs).json_body();
        const fs::path file = base.path() / "data/default/clients" / client / "report.pdf";
        EXPECT_TRUE(fs::is_empty(base.path() / "tmp")) << "nothing of the interrupted write is left";
        if (!c.expected) {
            EXPECT_EQ(list, json::array());
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << list.dump();
        const std::string id = std::to_string(list[0]["id"].get<long long>());
        // The stored size must equal the byte length of whichever version survived.
        EXPECT_EQ(list[0]["file_size"], std::string(c.expected).size());
        EXPECT_EQ(read_file(file), c.expected);
        EXPECT_EQ(server.get(docs + "/" + id + "/download").body, c.expected);
        auto by_hash = server.get("/api/documents/by-hash/" + quorvel::sha256_hex(c.expected));
        ASSERT_EQ(by_hash.status, 200) << "the row records the hash of the file on disk";
        EXPECT_EQ(std::to_string(by_hash.json_body()["id"].get<long long>()), id);
    }
}
