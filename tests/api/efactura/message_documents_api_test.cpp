/*
 * Checks the endpoint that lists the stored files of one e-Factura message, by message id and
 * newest first. store_message and store_document write rows directly into the business database.
 * store_document also writes each file under data/default/documents/<category>/<entity>. The
 * answer's items are compared with the OpenAPI schema, and one listed file is downloaded through
 * the documents endpoint.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/database/sqlite.h"
#include "support/response_shape.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

// Opens a new connection on the server's business database for each call.
Connection open_db(TestServer& server) { return Connection(server.base_dir() / "data/default/quorvel.db"); }

// A message as a synchronisation stores it.
void store_message(TestServer& server, const std::string& n) {
    // Only the request and message ids vary with n, and processed_at is left unset.
    open_db(server)
        .prepare("INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code, "
                 "beneficiary_fiscal_code, message_type, status, fetched_at, created_at, updated_at) VALUES (?, ?, "
                 "'2025-09-23 18:32:00.000000', '87654321', '12345678', 'FACTURA PRIMITA', 'downloaded', "
                 "'2026-12-01 08:00:00.000000', 'x', 'x')")
        .bind_all("req-" + n, "msg-" + n)
        .run();
}

// A stored file with its row; `created` orders the rows.
void store_document(TestServer& server, const std::string& category, const std::string& entity,
                    const std::string& filename, const std::string& content, const std::string& created) {
    // file_path is stored relative to data/default, while the file itself is written under the
    // full path.
    const std::string rel = "documents/" + category + "/" + entity + "/" + filename;
    const auto file = server.base_dir() / "data/default" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    // The extension is everything after the last dot, so "msg-1.zip" gives "zip". A name without a
    // dot gives the whole name, because npos + 1 wraps to 0.
    const std::string ext = filename.substr(filename.rfind('.') + 1);
    // file_hash is fixed, and created fills both timestamps and sets the listing order.
    open_db(server)
        .prepare("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, mime_type, "
                 "file_hash, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'abc', ?, ?)")
        .bind_all(category, entity, filename, ext, rel, static_cast<int64_t>(content.size()),
                  ext == "zip" ? "application/zip" : "application/xml", created, created)
        .run();
}

}  // namespace

TEST(EFacturaMessageDocumentsApi, ListsTheMessagesOwnFilesNewestFirst) {
    TestServer server;
    ASSERT_EQ(server.get("/api/efactura/last-sync").status, 200);  // the business database exists
    store_message(server, "1");
    store_message(server, "2");
    const std::string xml = "<?xml version=\"1.0\"?><Invoice/>";
    // Later created values are listed first, so msg-1's three files come back in reverse order of
    // insertion.
    store_document(server, "efactura", "msg-1", "msg-1.zip", "PK\x03\x04", "2026-12-01T10:00:00+02:00");
    store_document(server, "efactura", "msg-1", "req-1.xml", xml, "2026-12-01T10:00:01+02:00");
    store_document(server, "efactura", "msg-1", "semnatura_req-1.xml", "<Signature/>", "2026-12-01T10:00:02+02:00");
    store_document(server, "efactura", "msg-3", "req-3.xml", "<Invoice/>", "2026-12-01T10:00:03+02:00");
    // This file shares the entity id but is in the client category, so it is not one of the
    // message's files.
    store_document(server, "client", "msg-1", "contract.pdf", "%PDF", "2026-12-01T10:00:04+02:00");

    struct Case {
        std::string message_id;
        int status;
        json names;  // the files answered, in order, or the error answer
    };
    const std::vector<Case> cases = {
        {"msg-1", 200, {"semnatura_req-1.xml", "req-1.xml", "msg-1.zip"}},
        {"msg-2", 200, json::array()},
        {"msg-3", 404, {{"detail", "Message msg-3 not found"}}},  // files without a stored message
        {"req-1", 404, {{"detail", "Message req-1 not found"}}},  // the request id is not the message id
    };
    for (const auto& c : cases) {
        const auto res = server.get("/api/efactura/messages/" + c.message_id + "/documents");
        SCOPED_TRACE(c.message_id + " " + res.body);
        ASSERT_EQ(res.status, c.status);
        if (c.status != 200) {
            EXPECT_EQ(res.json_body(), c.names);
            continue;
        }
        json names = json::array();
        for (const auto& d : res.json_body()) names.push_back(d["filename"]);
        EXPECT_EQ(names, c.names);
    }

    const json docs = server.get("/api/efactura/messages/msg-1/documents").json_body();
    const json doc = server.get("/api/openapi.json").json_body();
    const json schema = doc["paths"]["/api/efactura/messages/{message_id}/documents"]["get"]["responses"]["200"]
                           ["content"]["application/json"]["schema"];
    std::vector<std::string> problems;
    // shape_problems walks the answer from the root "$" and adds one entry for each mismatch with
    // the schema.
    shape_problems(schema, docs, "$", problems);
    EXPECT_EQ(problems, std::vector<std::string>{}) << "the same shape as the document list's items";
    // docs[1] is req-1.xml, the middle of the three files in the newest-first order.
    EXPECT_EQ(docs[1]["category"], "efactura");
    EXPECT_EQ(docs[1]["entity_id"], "msg-1");
    // file_size is the content length and file_hash is not exposed.
    EXPECT_EQ(docs[1]["file_size"], xml.size());
    EXPECT_FALSE(docs[1].contains("file_hash"));

    const auto file = server.get("/api/documents/" + std::to_string(docs[1]["id"].get<long long>()) + "/download");
    ASSERT_EQ(file.status, 200);
    EXPECT_EQ(file.body, xml) << "each listed file downloads through the documents endpoint";
}
