/*
 * Tests for GET /api/documents and /api/documents/by-hash, with documents written straight into
 * the running server's default business through DocumentStore instead of over HTTP. SetUp points
 * an ActiveDatabaseManager at that business's database, stores five documents in a fixed order and
 * finishes the session; the newest-first list then reverses that order. names collects the
 * filenames a query returns. The tests cover paging, category exclusion, the invoice filter, the
 * response's keys, paging validation and lookup by hash.
 */
#include <gtest/gtest.h>

#include "application/stores/document_store.h"
#include "common/sha256.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/file_storage/local_file_storage_repository.h"
#include "persistence/repositories/documents/document_repository.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using namespace quorvel;

namespace {

// Puts documents into the running server's business, as other features of the program do.
class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        const auto business = server_.base_dir() / "data/default";
        // The manager must switch to the business's file before get_session can hand out a session
        // on it.
        manager_.switch_to(business / "quorvel.db");
        auto session = manager_.get_session();
        DocumentStore store(std::make_unique<LocalFileStorageRepository>(business),
                            std::make_unique<DocumentRepository>(*session));
        store.store_document(DocumentCategory::INVOICE, "F-1", "F-1.pdf", "pdf one");
        store.store_document(DocumentCategory::INVOICE, "F-2", "F-2.pdf", "pdf two");
        store.store_document(DocumentCategory::STATEMENT, "2024-05", "may.csv", "csv");
        store.store_document(DocumentCategory::TIMESHEET, "1_2024_05", "ts.pdf", "timesheet");
        // "same bytes" is the content whose hash FindsByHash looks up later.
        store.store_document(DocumentCategory::CLIENT, "3", "contract.pdf", "same bytes");
        session->finish(true);
    }
    std::vector<std::string> names(const std::string& query) {
        auto res = server_.get("/api/documents" + query);
        EXPECT_EQ(res.status, 200) << res.body;
        std::vector<std::string> out;
        for (const auto& d : res.json_body()) out.push_back(d["filename"]);
        return out;
    }

    TestServer server_;
    db::ActiveDatabaseManager manager_;
};

}  // namespace

TEST_F(Documents, ListsNewestFirstWithPagingAndFilters) {
    // Newest first, so this is the reverse of the store order in SetUp.
    EXPECT_EQ(names(""), (std::vector<std::string>{"contract.pdf", "ts.pdf", "may.csv", "F-2.pdf", "F-1.pdf"}));
    // offset=1 skips the newest, contract.pdf, and limit=2 keeps the next two.
    EXPECT_EQ(names("?limit=2&offset=1"), (std::vector<std::string>{"ts.pdf", "may.csv"}));
    // Empty and unknown names in the comma list are ignored, so only the statement is dropped.
    EXPECT_EQ(names("?exclude=statement,,bogus"), (std::vector<std::string>{"contract.pdf", "ts.pdf", "F-2.pdf", "F-1.pdf"}));
    // Spaces around names are trimmed, and for_invoice=F-1 drops F-2.pdf while contract.pdf, which
    // is not an invoice document, stays.
    EXPECT_EQ(names("?exclude=%20statement%20,timesheet&for_invoice=F-1"),
              (std::vector<std::string>{"contract.pdf", "F-1.pdf"}));
    EXPECT_EQ(names("?exclude=bogus"), names(""));
}

TEST_F(Documents, ResponseShapeLeavesOutTheHash) {
    auto doc = server_.get("/api/documents?limit=1").json_body()[0];
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"category", "created_at", "entity_id", "file_size", "file_type", "filename",
                                              "id", "mime_type", "updated_at"}));
    // limit=1 returns the newest document, contract.pdf, stored under the client category.
    EXPECT_EQ(doc["category"], "client");
    EXPECT_EQ(doc["mime_type"], "application/pdf");
}

TEST_F(Documents, OutOfRangePagingAnswers422) {
    // Zero and 1001 fall outside the allowed limit, -1 is a negative offset and abc is not a
    // number; each is reported against the query.
    for (const char* q : {"?limit=0", "?limit=1001", "?offset=-1", "?limit=abc"}) {
        auto res = server_.get(std::string("/api/documents") + q);
        EXPECT_EQ(res.status, 422) << q;
        EXPECT_EQ(res.json_body()["detail"][0]["loc"][0], "query") << q;
    }
}

TEST_F(Documents, FindsByHash) {
    const std::string hash = sha256_hex("same bytes");
    auto res = server_.get("/api/documents/by-hash/" + hash);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["filename"], "contract.pdf");

    // 64 hex characters form a well-formed hash that matches nothing, so the answer is 404; xyz is
    // malformed and gets 422 instead.
    const std::string unknown(64, 'a');
    auto missing = server_.get("/api/documents/by-hash/" + unknown);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json_body(), (json{{"detail", "Document '" + unknown + "' not found"}}));
    EXPECT_EQ(server_.get("/api/documents/by-hash/xyz").status, 422);
}
