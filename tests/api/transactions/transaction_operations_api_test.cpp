/*
 * Tests the transaction endpoints on a fresh TestServer whose database SetUp fills with three
 * transactions: ids 1 and 2 on one account in March 2025, and id 3 on another account in April.
 * These cover listing and reading, tags, notes, category, attached documents and invoice links.
 * Rows are inserted straight through SQL with hashes "hash-<id>" and timestamps 'c' and 'u', which
 * read back verbatim. The count helper runs any SQL and returns the first column of the first row.
 * SellableInvoices creates invoices through the server for the linking tests.
 */
#include <gtest/gtest.h>

#include "persistence/database/sqlite.h"
#include "support/sellable_invoice.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

// Three stored transactions on two accounts, as an import leaves them.
class TransactionOperationsApi : public ::testing::Test {
protected:
    void SetUp() override {
        store(1, "RO49INGB0000999900000001", "2025-03-05", -120.5, "Enel Energie SA");
        store(2, "RO49INGB0000999900000001", "2025-03-20", 4000.0, "Client Exemplu SA");
        store(3, "RO49INGB0000999900000002", "2025-04-02", -35.0, "Orange Romania SA");
    }

    Connection db() { return Connection(server.base_dir() / "data/default/quorvel.db"); }
    // Only six columns vary. Every row is otherwise a RON 'Transfer' with details 'plata', balance
    // 1000.0, and the same import date.
    void store(int id, const std::string& iban, const std::string& date, double amount, const std::string& name) {
        db().prepare("INSERT INTO bank_transactions (id, transaction_hash, account_number, processing_date, amount, "
                     "currency, transaction_type, beneficiary_name, transaction_details, intermediate_balance, "
                     "import_date, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 'RON', 'Transfer', ?, 'plata', "
                     "1000.0, '2025-04-05T10:00:00', 'c', 'u')")
            .bind_all(id, "hash-" + std::to_string(id), iban, date, amount, name)
            .run();
    }
    // Reads column 0 of the first row. The tests use it both for counts and to fetch a single id.
    long long count(const std::string& sql) {
        auto conn = db();
        auto stmt = conn.prepare(sql);
        stmt.step();
        return stmt.get_int(0);
    }
    // Keeps the ids in the order the server listed them.
    static std::vector<long long> ids(const json& list) {
        std::vector<long long> out;
        for (const auto& t : list) out.push_back(t["id"]);
        return out;
    }

    TestServer server;
};

TEST_F(TransactionOperationsApi, ListedByAccountAndDatesAndReadOneByOne) {
    // The default order is newest processing_date first: 3 (April), 2 (20 March), 1 (5 March). So
    // limit=1&offset=1 skips 3 and returns 2. An unknown bank_account_iban yields an empty list,
    // not an error.
    const std::pair<std::string, std::vector<long long>> cases[] = {
        {"", {3, 2, 1}},
        {"?account_number=RO49INGB0000999900000001", {2, 1}},
        {"?account_number=RO49INGB0000999900000002", {3}},
        {"?date_from=2025-03-10&date_to=2025-03-31", {2}},
        {"?limit=1&offset=1", {2}},
        {"?bank_account_iban=RO00UNKNOWN", {}},
    };
    for (const auto& [query, expected] : cases) {
        auto res = server.get("/api/transactions" + query);
        ASSERT_EQ(res.status, 200) << query << res.body;
        EXPECT_EQ(ids(res.json_body()), expected) << query;
    }
    // A limit of 0 or 1001 and a negative offset fail validation with 422.
    for (const char* bad : {"?limit=0", "?limit=1001", "?offset=-1"})
        EXPECT_EQ(server.get(std::string("/api/transactions") + bad).status, 422) << bad;

    auto res = server.get("/api/transactions/1");
    ASSERT_EQ(res.status, 200) << res.body;
    const json t = res.json_body();
    EXPECT_EQ(t["transaction_hash"], "hash-1");
    EXPECT_EQ(t["amount"], -120.5);
    EXPECT_EQ(t["beneficiary_name"], "Enel Energie SA");
    // A fresh transaction has no category, and its tag, document and invoice lists are empty
    // arrays rather than null.
    EXPECT_TRUE(t["category_id"].is_null());
    EXPECT_TRUE(t["category_name"].is_null());
    EXPECT_EQ(t["tags"], json::array());
    EXPECT_EQ(t["document_ids"], json::array());
    EXPECT_EQ(t["linked_invoices"], json::array());
    // Keys in the record's own order, id first.
    EXPECT_EQ(res.body.rfind("{\"id\":1,\"transaction_hash\":", 0), 0u) << res.body;
    EXPECT_NE(res.body.find("\"created_at\":\"c\",\"updated_at\":\"u\"}"), std::string::npos) << res.body;
    // 26 keys in all.
    EXPECT_EQ(t.size(), 26u);

    res = server.get("/api/transactions/999");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Transaction '999' not found");
}

TEST_F(TransactionOperationsApi, TagsNotesAndCategoryChangeInPlace) {
    // The duplicate "a" in one request is added once, so tags_added is 1.
    auto res = server.patch("/api/transactions/1/tags", {{"add_tags", {"a", "a"}}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"success", true}, {"tags_added", 1}, {"tags_removed", 0}}));
    // " c" keeps its leading space. Removing "a" and "b" counts 2, and the unknown "zz" is
    // ignored, which leaves [" c"].
    res = server.patch("/api/transactions/1/tags", {{"add_tags", {"b", " c"}}, {"remove_tags", {"a", "b", "zz"}}});
    EXPECT_EQ(res.json_body(), (json{{"success", true}, {"tags_added", 2}, {"tags_removed", 2}}));
    EXPECT_EQ(server.get("/api/transactions/1").json_body()["tags"], json::array({" c"}));

    res = server.patch("/api/transactions/1/notes", {{"notes", "Factura FC-0042, achitată parțial"}});
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.json_body(), (json{{"success", true}}));
    // The notes key is required, so an empty object fails validation.
    EXPECT_EQ(server.patch("/api/transactions/1/notes", json::object()).status, 422);

    // No category 7 exists, yet setting it answers 204 and reads back.
    EXPECT_EQ(server.patch("/api/transactions/1/category", {{"category_id", 7}}).status, 204);
    EXPECT_EQ(server.get("/api/transactions/1").json_body()["category_id"], 7);
    EXPECT_EQ(server.patch("/api/transactions/1/category", {{"category_id", nullptr}}).status, 204);
    const json t = server.get("/api/transactions/1").json_body();
    EXPECT_TRUE(t["category_id"].is_null());
    EXPECT_TRUE(t["category_name"].is_null());
    // Category changes leave the notes untouched.
    EXPECT_EQ(t["notes"], "Factura FC-0042, achitată parțial");

    // A stored category lends the transaction its name and colour.
    res = server.post("/api/transaction-categories", {{"name", "Chirie"}, {"color", "#10B981"}});
    ASSERT_EQ(res.status, 201) << res.body;
    const json made = res.json_body();
    // Once the category exists, its name and colour are joined into the transaction's answer.
    EXPECT_EQ(server.patch("/api/transactions/1/category", {{"category_id", made["id"]}}).status, 204);
    const json labelled = server.get("/api/transactions/1").json_body();
    EXPECT_EQ(labelled["category_name"], "Chirie");
    EXPECT_EQ(labelled["category_color"], "#10B981");

    // All three routes give the same 404 detail for a missing transaction.
    for (const auto& [path, body] : std::vector<std::pair<std::string, json>>{
             {"/api/transactions/999/tags", {{"add_tags", {"a"}}}},
             {"/api/transactions/999/notes", {{"notes", ""}}},
             {"/api/transactions/999/category", {{"category_id", 1}}}}) {
        res = server.patch(path, body);
        EXPECT_EQ(res.status, 404) << path;
        EXPECT_EQ(res.json_body()["detail"], "Transaction '999' not found") << path;
    }
}

TEST_F(TransactionOperationsApi, FilesAreUploadedLinkedListedAndDownloaded) {
    // An uploaded file is stored under the transaction_attachment category, with entity_id
    // "transaction_<id>".
    auto res = server.upload("/api/transactions/1/documents", "bon fiscal.pdf", "%PDF-1.4 receipt");
    ASSERT_EQ(res.status, 200) << res.body;
    const json receipt = res.json_body();
    EXPECT_EQ(receipt["category"], "transaction_attachment");
    EXPECT_EQ(receipt["entity_id"], "transaction_1");
    EXPECT_EQ(receipt["filename"], "bon fiscal.pdf");
    const std::string receipt_id = std::to_string(receipt["id"].get<long long>());
    EXPECT_EQ(server.upload("/api/transactions/999/documents", "x.pdf", "x").status, 404);
    // Without a filename in the multipart part, the file is stored as "unnamed".
    EXPECT_EQ(server.upload("/api/transactions/1/documents", std::nullopt, "x").json_body()["filename"], "unnamed");

    // inline=true gives an inline disposition; without it the download is an attachment.
    res = server.get("/api/transactions/1/documents/" + receipt_id + "/download?inline=true");
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "%PDF-1.4 receipt");
    EXPECT_EQ(res.header("Content-Disposition"), "inline; filename=\"bon fiscal.pdf\"");
    res = server.get("/api/transactions/1/documents/" + receipt_id + "/download");
    EXPECT_EQ(res.header("Content-Disposition"), "attachment; filename=\"bon fiscal.pdf\"");
    // The receipt belongs to transaction 1, so asking for it through transaction 2 gives 404.
    res = server.get("/api/transactions/2/documents/" + receipt_id + "/download");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Document " + receipt_id + " not attached to transaction 2");

    // A client's document may be linked once; a statement never.
    auto client = server.post("/api/clients", {{"name", "Client Exemplu SA"}, {"address", "Str. Exemplu 1"}});
    const std::string client_id = std::to_string(client.json_body()["id"].get<long long>());
    const json contract = server.upload("/api/clients/" + client_id + "/documents", "contract.pdf", "%PDF c").json_body();
    const std::string contract_id = std::to_string(contract["id"].get<long long>());
    // Linking keeps the document's own category, client.
    res = server.put("/api/transactions/2/documents/" + contract_id, json::object());
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["category"], "client");
    res = server.put("/api/transactions/2/documents/" + contract_id, json::object());
    EXPECT_EQ(res.status, 409);
    EXPECT_EQ(res.json_body()["detail"], "Document " + contract_id + " already linked to transaction 2");
    auto conn = db();
    // A statement row and an invoice attachment row are inserted directly, to test the categories
    // that may not be linked.
    conn.exec("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, mime_type, "
              "created_at, updated_at) VALUES ('statement', 'x', 's.csv', 'csv', 'statements/s.csv', 1, 'text/csv', "
              "'c', 'u'), ('invoice_attachment', 'FC-1', 'a.pdf', 'pdf', 'invoice_attachments/a.pdf', 1, "
              "'application/pdf', 'c', 'u')");
    // count returns the id of the single statement row. The invoice attachment, inserted next in
    // the same statement, is expected to take the following id.
    const long long statement_id = count("SELECT id FROM documents WHERE category = 'statement'");
    // Refused categories answer 404 too, with the category name capitalised in the detail.
    const std::pair<std::string, std::string> refused[] = {
        {std::to_string(statement_id), "Statement documents cannot be linked to transactions"},
        {std::to_string(statement_id + 1), "Invoice_attachment documents cannot be linked to transactions"},
        {"999", "Document '999' not found"},
    };
    for (const auto& [doc, detail] : refused) {
        res = server.put("/api/transactions/2/documents/" + doc, json::object());
        EXPECT_EQ(res.status, 404) << doc;
        EXPECT_EQ(res.json_body()["detail"], detail);
    }
    res = server.put("/api/transactions/999/documents/" + contract_id, json::object());
    EXPECT_EQ(res.json_body()["detail"], "Transaction '999' not found");

    res = server.get("/api/transactions/2/documents");
    ASSERT_EQ(res.status, 200);
    ASSERT_EQ(res.json_body().size(), 1u);
    EXPECT_EQ(res.json_body()[0]["filename"], "contract.pdf");
    // Transaction 1 has the receipt and the unnamed upload.
    EXPECT_EQ(server.get("/api/transactions/1").json_body()["document_ids"].size(), 2u);
    EXPECT_EQ(server.get("/api/transactions/999/documents").status, 404);
}

TEST_F(TransactionOperationsApi, DetachingKeepsALastAttachmentAndDeletesOnlyWhatNothingElseLinks) {
    // Turns an uploaded document's JSON into its id as a string.
    const auto doc_path = [](const json& doc) { return std::to_string(doc["id"].get<long long>()); };
    // Reports "<deleted>" when the documents row is gone.
    const auto category = [&](const std::string& id) {
        auto conn = db();
        auto stmt = conn.prepare("SELECT category FROM documents WHERE id = " + id);
        return stmt.step() ? stmt.get_text(0) : std::string("<deleted>");
    };
    const std::string receipt = doc_path(server.upload("/api/transactions/1/documents", "bon.pdf", "%PDF r").json_body());
    // Its only link goes: the file stays, found again as a loose document, whatever delete_file says.
    EXPECT_EQ(server.del("/api/transactions/1/documents/" + receipt + "?delete_file=true").status, 204);
    // After its only link is removed, the receipt's category becomes "none".
    EXPECT_EQ(category(receipt), "none");
    EXPECT_EQ(server.get("/api/documents/" + receipt + "/download").body, "%PDF r");
    auto res = server.del("/api/transactions/1/documents/" + receipt);
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Document " + receipt + " not linked to transaction 1");

    // A loose document linked to two transactions is deleted only from the last one.
    ASSERT_EQ(server.put("/api/transactions/1/documents/" + receipt, json::object()).status, 200);
    ASSERT_EQ(server.put("/api/transactions/2/documents/" + receipt, json::object()).status, 200);
    // Refused with 400 because transaction 2 still links the receipt. The detail counts the other
    // links.
    res = server.del("/api/transactions/1/documents/" + receipt + "?delete_file=true");
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Cannot delete document " + receipt + ": still linked to 1 other transaction(s)");
    EXPECT_EQ(server.get("/api/transactions/1").json_body()["document_ids"], json::array({std::stoll(receipt)}))
        << "a refused detach keeps its link";
    EXPECT_EQ(server.del("/api/transactions/1/documents/" + receipt).status, 204);
    // This is the last link, so delete_file now removes the documents row.
    EXPECT_EQ(server.del("/api/transactions/2/documents/" + receipt + "?delete_file=true").status, 204);
    EXPECT_EQ(category(receipt), "<deleted>");

    // An attachment an invoice still links keeps its category.
    SellableInvoices invoices(server);
    invoices.create("FC-0042");
    const std::string shared = doc_path(server.upload("/api/transactions/3/documents", "contract.pdf", "%PDF c").json_body());
    // The invoice route links the same document that transaction 3 uploaded.
    ASSERT_EQ(server.put("/api/invoices/FC-0042/documents/" + shared, json::object()).status, 200);
    EXPECT_EQ(server.del("/api/transactions/3/documents/" + shared).status, 204);
    // The invoice still links it, so detaching from the transaction keeps its original category.
    EXPECT_EQ(category(shared), "transaction_attachment");
}

TEST_F(TransactionOperationsApi, InvoicesAreLinkedByAnyOfTheirIdsAndUnlinkedByLink) {
    SellableInvoices invoices(server);
    const long long invoice = invoices.create("FC-0042");
    // An e-factura message whose invoice_number is FC-0042, so a link by message_id 3001 can
    // resolve to that invoice.
    db().exec("INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code, "
              "beneficiary_fiscal_code, message_type, fetched_at, invoice_number, created_at, updated_at) VALUES "
              "('r1', '3001', '2025-01-16 10:00:00.000000', '12345678', '18547290', 'FACTURA TRIMISA', 'f', "
              "'FC-0042', 'c', 'u')");

    // Named by its message, the matched invoice is linked with both of its ids.
    auto res = server.post("/api/transactions/2/invoices", {{"efactura_message_id", "3001"}});
    ASSERT_EQ(res.status, 201) << res.body;
    // The 201 answer carries the JSON null as its body.
    EXPECT_EQ(res.body, "null");
    // Linking the same invoice again by invoice_id is accepted, which gives two links.
    ASSERT_EQ(server.post("/api/transactions/2/invoices", {{"invoice_id", invoice}}).status, 201);
    const json links = server.get("/api/transactions/2/invoices").json_body()["links"];
    ASSERT_EQ(links.size(), 2u);
    // The link made by message id carries both the invoice id and the message id.
    EXPECT_EQ(links[0]["invoice_id"], invoice);
    EXPECT_EQ(links[0]["efactura_message_id"], "3001");
    EXPECT_TRUE(links[0]["external_invoice_id"].is_null());
    EXPECT_EQ(links[0]["transaction_id"], 2);
    // The transaction's own answer embeds the same list of links.
    EXPECT_EQ(server.get("/api/transactions/2").json_body()["linked_invoices"], links);

    // When invoice_id is given, the detail names it rather than external_invoice_id. With no id at
    // all, the detail names none.
    const std::pair<json, std::string> missing[] = {
        {{{"invoice_id", 999}, {"external_invoice_id", 5}}, "Invoice '999' not found"},
        {{{"efactura_message_id", "777"}}, "Invoice '777' not found"},
        {json::object(), "Invoice not found"},
    };
    for (const auto& [body, detail] : missing) {
        res = server.post("/api/transactions/2/invoices", body);
        EXPECT_EQ(res.status, 404) << body.dump();
        EXPECT_EQ(res.json_body()["detail"], detail);
    }
    EXPECT_EQ(server.post("/api/transactions/999/invoices", {{"invoice_id", invoice}}).status, 404);

    const std::string link = std::to_string(links[0]["id"].get<long long>());
    // A link is removed by its own id, not by the transaction's.
    EXPECT_EQ(server.del("/api/transactions/invoice-links/" + link).status, 204);
    res = server.del("/api/transactions/invoice-links/" + link);
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Transaction link '" + link + "' not found");
    EXPECT_EQ(server.get("/api/transactions/2/invoices").json_body()["links"].size(), 1u);
    // A missing transaction lists an empty links array.
    EXPECT_EQ(server.get("/api/transactions/999/invoices").json_body(), (json{{"links", json::array()}}));
}

}  // namespace
