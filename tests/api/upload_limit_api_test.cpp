// Request bodies above the size limit (QUORVEL_MAX_UPLOAD_BYTES, here 2048 bytes) are refused
// with 413 and a JSON detail, whether their length is declared or they arrive in chunks, and
// leave nothing stored or kept.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

#include "support/files.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* kIban = "RO49INGB0000999900000001";
constexpr const char* kTooLarge = "Request body too large (limit: 2048 bytes)";

class UploadLimit : public ::testing::Test {
protected:
    // Each test gets its own server with the limit set to 2048 bytes, so the 4096-byte payloads
    // below are twice the limit even before any form framing is added.
    TestServer server{TestServer::Options{.env = {{"QUORVEL_MAX_UPLOAD_BYTES", "2048"}}}};
    std::string client_docs;

    // A failed ASSERT here stops the test before its body runs, so no case runs without the client
    // and the bank account.
    void SetUp() override {
        auto client = server.post("/api/clients", json{{"name", "ACME"}, {"address", "Str. Lunga 1, Cluj"}});
        ASSERT_EQ(client.status, 200) << client.body;
        // The documents route is built from the id the server returned; for example, id 1 gives
        // "/api/clients/1/documents".
        client_docs = "/api/clients/" + std::to_string(client.json_body()["id"].get<long long>()) + "/documents";
        auto account = server.post("/api/bank-accounts", json{{"account_name", "ING"}, {"bank_name", "ING"},
                                                              {"bank_type", "ING Bank"}, {"iban", kIban}});
        ASSERT_EQ(account.status, 200) << account.body;
    }
    // Counts the elements of the JSON the documents listing returns, which is how the tests tell
    // whether a refused upload was stored anyway.
    size_t documents() { return server.get("/api/documents").json_body().size(); }
};

}  // namespace

// All cases share one server, so the checks after the loop see what all four requests left behind
// together.
TEST_F(UploadLimit, BodiesOverTheLimitAnswer413AndStoreNothing) {
    const std::string big(4096, 'x');
    const std::string statement =
        std::string("/api/statement-imports/upload?document_format=pdf&month_year=2025-03&bank_account_iban=") + kIban;
    // The last case is under the limit and must succeed, which shows the limit refuses only
    // oversized bodies on that route.
    const struct {
        const char* what;
        std::string path;
        std::string body;
        std::string content_type;
        int status;
    } cases[] = {
        {"client document", client_docs, one_file_form("big.pdf", big), kFormContentType, 413},
        {"statement", statement, one_file_form("big.pdf", big), kFormContentType, 413},
        {"JSON body", "/api/clients", json{{"name", big}, {"address", "x"}}.dump(), "application/json", 413},
        {"client document within the limit", client_docs, one_file_form("small.pdf", "%PDF-1.4"), kFormContentType, 200},
    };
    for (const auto& c : cases) {
        auto res = server.request("POST", c.path, c.body, c.content_type);
        EXPECT_EQ(res.status, c.status) << c.what << ": " << res.body;
        // Only refusals are checked for a JSON content type and the exact detail text.
        if (c.status == 413) {
            EXPECT_EQ(res.header("Content-Type"), "application/json") << c.what;
            EXPECT_EQ(res.json_body(), (json{{"detail", kTooLarge}})) << c.what;
        }
    }
    // The client count of one shows that the oversized JSON body created no second client beside
    // the one from SetUp.
    EXPECT_EQ(documents(), 1u) << "only the upload within the limit is stored";
    EXPECT_EQ(server.get("/api/clients").json_body()["clients"].size(), 1u);
    // An empty tmp directory shows that refused uploads leave no partial file behind.
    EXPECT_TRUE(fs::is_empty(server.base_dir() / "tmp"));
}

// A backup holds every document: its restore takes bodies beyond the general limit.
TEST_F(UploadLimit, ARestoreTakesABackupLargerThanTheGeneralLimit) {
    auto backup = server.post("/api/backup/export", nullptr);
    ASSERT_EQ(backup.status, 200) << backup.body;
    // Without a backup larger than 2048 bytes, this test would not show that restore is exempt
    // from the limit.
    ASSERT_GT(backup.body.size(), 2048u);
    auto res = server.upload("/api/backup/restore", "backup.zip", backup.body);
    EXPECT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["status"], "restored");
    // The one client after the restore is the SetUp client, carried through the backup.
    EXPECT_EQ(server.get("/api/clients").json_body()["clients"].size(), 1u);
}

TEST_F(UploadLimit, AChunkedBodyIsCountedAsItArrives) {
    const std::string body = one_file_form("big.pdf", std::string(4096, 'x'));
    httplib::Client client("127.0.0.1", server.port());
    // A content provider given without a length makes httplib send the body with chunked transfer
    // encoding, so the server cannot refuse it from a declared length and must count bytes as they
    // arrive.
    auto res = client.Post(
        client_docs,
        [&](size_t, httplib::DataSink& sink) {
            // Writes 512-byte slices; min trims the last one, so a 4300-byte body ends with a
            // 204-byte slice.
            for (size_t at = 0; at < body.size(); at += 512) sink.write(body.data() + at, std::min<size_t>(512, body.size() - at));
            sink.done();
            return true;
        },
        kFormContentType);
    // A false result means no HTTP response arrived at all, for example a dropped connection,
    // rather than a 413.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413) << res->body;
    EXPECT_EQ(json::parse(res->body), (json{{"detail", kTooLarge}}));
    EXPECT_EQ(documents(), 0u);
    EXPECT_TRUE(fs::is_empty(server.base_dir() / "tmp"));
}
