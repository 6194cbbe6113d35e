/*
 * Tests the invoice documents endpoints: uploading a file under an invoice number, listing an
 * invoice's own files apart from its attachments, linking stored documents, downloading, and
 * detaching with or without deleting the file. SetUpTestSuite creates one client and one invoice
 * series on a shared server, and every local invoice reuses their ids. Some helpers go through the
 * API (invoices, uploads, links, listings), others write rows straight into the business database
 * (efactura_messages rows, stored documents with their files, bank transactions holding a
 * document) to set up documents of categories the tests cannot upload. shape_problems_of checks an
 * answer against the 200 schema the server publishes in its OpenAPI document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/database/sqlite.h"
#include "support/files.h"
#include "support/response_shape.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;
namespace fs = std::filesystem;

namespace {

using ordered = nlohmann::ordered_json;

// A multipart body with a note field but no file part, sent with kFormContentType to get the
// missing-file 422.
const std::string kFormWithoutFile =
    "------quorvel-test-form\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nx\r\n------quorvel-test-form--\r\n";

// One server for the suite; each test makes its own invoice numbers.
class InvoiceAttachmentsApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new TestServer();
        auto& s = *server_;
        // Client creation answers 200; its id and the series id are kept in statics for
        // local_invoice.
        auto client = s.post("/api/clients", {{"name", "Client Exemplu SRL"}, {"address", "Str. Lunga 1"}});
        ASSERT_EQ(client.status, 200) << client.body;
        client_id_ = client.json_body()["id"].get<int64_t>();
        auto series = s.post("/api/invoice-series", {{"name", "QA"}, {"prefix", "QA"}, {"separator", "-"}});
        ASSERT_EQ(series.status, 200) << series.body;
        series_id_ = series.json_body()["id"].get<int64_t>();
    }
    static void TearDownTestSuite() { delete server_; }

    TestServer& server() { return *server_; }
    // Files and database of the default business live under data/default in the server's base
    // directory.
    fs::path business_dir() const { return server_->base_dir() / "data/default"; }
    Connection db() const { return Connection(business_dir() / "quorvel.db"); }

    // Creates a local invoice with one item in the shared series under the given number, expecting
    // 200.
    void local_invoice(const std::string& number) {
        auto res = server().post(
            "/api/invoices",
            {{"client_id", client_id_}, {"invoice_series_id", series_id_}, {"invoice_number", number},
             {"issue_date", "2025-01-15"}, {"bank_account_iban", "RO49AAAA1B31007593840000"},
             {"items", json::array({{{"description", "Development"}, {"quantity", 1}, {"unit_price", 100},
                                     {"unit", "hours"}, {"vat_rate", 0.19}}})}});
        ASSERT_EQ(res.status, 200) << res.body;
    }
    void external_invoice(const std::string& number) {
        auto res = server().post("/api/external-invoices",
                                 {{"counterpart_name", "Hetzner Online GmbH"}, {"invoice_number", number},
                                  {"invoice_date", "2024-11-15"}, {"currency", "EUR"}, {"amount", 49.9}});
        ASSERT_EQ(res.status, 201) << res.body;
    }
    // An e-Factura message carrying that invoice number, as a synchronisation stores it.
    void efactura_message(const std::string& message_id, const std::string& invoice_number) {
        // Columns hold fixed sample values; only request_id, formed as "req-" plus message_id, the
        // message id and the invoice number vary.
        db().prepare("INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code, "
                     "beneficiary_fiscal_code, message_type, status, fetched_at, invoice_number, created_at, "
                     "updated_at) VALUES (?, ?, '2025-01-16 10:00:00.000000', '12345678', '87654321', "
                     "'FACTURA TRIMISA', 'downloaded', '2025-01-16 10:00:00.000000', ?, 'x', 'x')")
            .bind_all("req-" + message_id, message_id, invoice_number)
            .run();
    }
    // A stored file with its row, as the feature owning the category keeps it; `created` orders rows.
    int64_t stored(const std::string& category, const std::string& entity, const std::string& filename,
                   const std::string& created) {
        // The file goes under test-docs/<category>/<entity>/<filename> in the business folder, and
        // that relative path is what file_path stores.
        const std::string rel = "test-docs/" + category + "/" + entity + "/" + filename;
        fs::create_directories((business_dir() / rel).parent_path());
        std::ofstream(business_dir() / rel, std::ios::binary) << "bytes of " << filename;
        auto conn = db();
        conn.prepare("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, "
                     "mime_type, created_at, updated_at) VALUES (?, ?, ?, 'pdf', ?, 1, 'application/pdf', ?, ?)")
            .bind_all(category, entity, filename, rel, created, created)
            .run();
        // last_insert_rowid is read on the same connection that made the insert, which is why the
        // connection is kept in a local.
        return conn.last_insert_rowid();
    }
    // A bank transaction holding a link to the document.
    void transaction_link(int64_t document_id) {
        auto conn = db();
        conn.prepare("INSERT INTO bank_transactions (transaction_hash, account_number, processing_date, amount, "
                     "currency, import_date, created_at, updated_at) VALUES ('h', 'RO49', '2025-01-20', 119, "
                     "'RON', 'x', 'x', 'x')")
            .run();
        // Links the document to the transaction just inserted, by reading its rowid on the same
        // connection.
        conn.prepare("INSERT INTO transaction_documents (transaction_id, document_id, created_at, updated_at) "
                     "VALUES (?, ?, 'x', 'x')")
            .bind_all(conn.last_insert_rowid(), document_id)
            .run();
    }

    // The number is used as given, so a number containing '/' must be passed percent-encoded, such
    // as QA%2F26%2F1.
    static std::string docs_path(const std::string& encoded_number) {
        return "/api/invoices/" + encoded_number + "/documents";
    }
    HttpResult upload(const std::string& encoded_number, const std::string& filename, const std::string& content) {
        return server().request("POST", docs_path(encoded_number), one_file_form(filename, content), kFormContentType);
    }
    int64_t upload_ok(const std::string& encoded_number, const std::string& filename) {
        auto res = upload(encoded_number, filename, "content of " + filename);
        EXPECT_EQ(res.status, 200) << res.body;
        // Returns 0 when the upload fails, after the failure has been recorded.
        return res.status == 200 ? res.json_body()["id"].get<int64_t>() : 0;
    }
    HttpResult link(const std::string& encoded_number, int64_t id) {
        // PUT with no body links an already stored document to the invoice.
        return server().put(docs_path(encoded_number) + "/" + std::to_string(id), nullptr);
    }
    HttpResult detach(const std::string& encoded_number, int64_t id, bool delete_file = false) {
        return server().del(docs_path(encoded_number) + "/" + std::to_string(id) +
                            (delete_file ? "?delete_file=true" : ""));
    }
    // The ids of both lists, in the order answered.
    std::pair<std::vector<int64_t>, std::vector<int64_t>> listed(const std::string& encoded_number) {
        auto res = server().get(docs_path(encoded_number));
        EXPECT_EQ(res.status, 200) << res.body;
        std::pair<std::vector<int64_t>, std::vector<int64_t>> out;
        // A failed answer gives empty lists, so callers can still compare against expected ids.
        if (res.status != 200) return out;
        const json body = res.json_body();
        for (const auto& d : body["primary_documents"]) out.first.push_back(d["id"]);
        for (const auto& d : body["attachments"]) out.second.push_back(d["id"]);
        return out;
    }
    // The document as the document list shows it; null when it is gone.
    json in_document_list(int64_t id) {
        // Only the first 1000 documents are searched.
        for (const auto& d : server().get("/api/documents?limit=1000").json_body())
            if (d["id"] == id) return d;
        return nullptr;
    }
    std::vector<std::string> shape_problems_of(const std::string& path, const std::string& method, const json& value) {
        // Takes the schema of the 200 JSON answer for that path template and method from the
        // served OpenAPI document, then collects each mismatch with its location, starting at '$'.
        const json schema = server().get("/api/openapi.json").json_body()["paths"][path][method]["responses"]["200"]
                                                                         ["content"]["application/json"]["schema"];
        std::vector<std::string> problems;
        shape_problems(schema, value, "$", problems);
        return problems;
    }

    static TestServer* server_;
    static int64_t client_id_, series_id_;
};
TestServer* InvoiceAttachmentsApi::server_ = nullptr;
int64_t InvoiceAttachmentsApi::client_id_ = 0;
int64_t InvoiceAttachmentsApi::series_id_ = 0;

}  // namespace

TEST_F(InvoiceAttachmentsApi, UploadedFileIsListedAndDownloadedUnderAnInvoiceNumberWithSlashes) {
    local_invoice("QA/26/1");
    const std::string number = "QA%2F26%2F1";
    // The length 16 is given so the embedded NUL and the 0xff byte stay in the string; built from
    // the literal alone it would stop at the NUL.
    const std::string pdf = std::string("%PDF-1.4\0binary\xff", 16);
    auto res = upload(number, "receipt.pdf", pdf);
    ASSERT_EQ(res.status, 200) << res.body;
    // Parsed as ordered_json to keep the answer's key order, which is compared with a fixed list
    // that has no file_path.
    const auto doc = ordered::parse(res.body);
    std::vector<std::string> keys;
    for (const auto& [k, v] : doc.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "category", "entity_id", "filename", "file_type", "file_size",
                                              "mime_type", "created_at", "updated_at"}));
    EXPECT_EQ(doc["category"], "invoice_attachment");
    EXPECT_EQ(doc["entity_id"], "QA/26/1");
    EXPECT_EQ(doc["filename"], "receipt.pdf");
    EXPECT_EQ(doc["file_size"], 16);
    EXPECT_EQ(doc["mime_type"], "application/pdf");
    // The file lands under invoice_attachments, where the decoded number's slashes become folders.
    EXPECT_EQ(read_file(business_dir() / "invoice_attachments/QA/26/1/receipt.pdf"), pdf);
    const int64_t id = doc["id"];
    auto conn = db();
    auto meta = conn.prepare("SELECT extra_metadata FROM documents WHERE id = ?");
    meta.bind_all(id);
    ASSERT_TRUE(meta.step());
    // extra_metadata records the decoded number and that the user uploaded the file.
    EXPECT_EQ(json::parse(meta.get_text(0)), (json{{"invoice_number", "QA/26/1"}, {"user_uploaded", true}}));

    // The same name again replaces the file; the invoice still holds one attachment.
    auto again = upload(number, "receipt.pdf", "second");
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json_body()["id"], id);
    auto list = server().get(docs_path(number));
    ASSERT_EQ(list.status, 200) << list.body;
    // The invoice has no own files here, so primary_documents is empty and the one attachment
    // equals the second upload's answer exactly.
    EXPECT_EQ(list.json_body(), (json{{"primary_documents", json::array()},
                                      {"attachments", json::array({again.json_body()})}}));
    EXPECT_EQ(shape_problems_of("/api/invoices/{invoice_number}/documents", "get", list.json_body()),
              std::vector<std::string>{});
    EXPECT_EQ(shape_problems_of("/api/invoices/{invoice_number}/documents", "post", again.json_body()),
              std::vector<std::string>{});

    // Without inline, or with inline=false, the file is offered as an attachment; inline=true
    // switches the disposition, and both quote the filename.
    const struct {
        std::string query;
        std::string disposition;
    } downloads[] = {
        {"", "attachment; filename=\"receipt.pdf\""},
        {"?inline=false", "attachment; filename=\"receipt.pdf\""},
        {"?inline=true", "inline; filename=\"receipt.pdf\""},
    };
    for (const auto& d : downloads) {
        auto file = server().get(docs_path(number) + "/" + std::to_string(id) + "/download" + d.query);
        ASSERT_EQ(file.status, 200) << d.query;
        // The body is the second upload's content, so replacing overwrote the file.
        EXPECT_EQ(file.body, "second") << d.query;
        EXPECT_EQ(file.header("Content-Type"), "application/pdf") << d.query;
        EXPECT_EQ(file.header("Content-Disposition"), d.disposition) << d.query;
    }
}

TEST_F(InvoiceAttachmentsApi, RefusalsAnswerTheirStatusAndText) {
    local_invoice("QA-R1");
    // Every request runs while the array is built, in the listed order, before any check; detail
    // is matched as a part of the body. A name leaving its folder answers 404 about the business
    // directory, and a download of an unknown document answers 500 while its cause goes to the
    // server output.
    const struct {
        std::string what;
        HttpResult result;
        int status;
        std::string detail;  // a part of it
    } cases[] = {
        {"upload to an unknown number", upload("NOPE%2F1", "a.pdf", "x"), 404, "Invoice 'NOPE/1' not found"},
        {"list of an unknown number", server().get(docs_path("NOPE-2")), 404, "Invoice 'NOPE-2' not found"},
        {"file name leaving its folder", upload("QA-R1", "../../escape.pdf", "x"), 404,
         "must stay inside the business directory"},
        {"form without a file", server().request("POST", docs_path("QA-R1"), kFormWithoutFile, kFormContentType), 422,
         "Field required"},
        {"download of an unknown document", server().get(docs_path("QA-R1") + "/999999/download"), 500,
         "Failed to download document"},
        {"detach of a document never linked", detach("QA-R1", 999999), 404, "Document '999999' not found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.status, c.status) << c.what << ": " << c.result.body;
        EXPECT_NE(c.result.body.find(c.detail), std::string::npos) << c.what << ": " << c.result.body;
    }
    // Neither the business folder nor the attachments folder received the escaping file.
    EXPECT_FALSE(fs::exists(business_dir() / "escape.pdf"));
    EXPECT_FALSE(fs::exists(business_dir() / "invoice_attachments/escape.pdf"));
    EXPECT_TRUE(server().output_has("Error downloading document: Document '999999' not found"));
}

TEST_F(InvoiceAttachmentsApi, LinkingRefusesOwnedCategoriesRepeatsAndUnknownDocuments) {
    local_invoice("QA-L1");
    // A client document stored directly, not through an upload.
    const int64_t contract = stored("client", "3", "contract.pdf", "2025-02-01T10:00:00+02:00");
    // A client document links once, and a second link of it answers 409. Statement, timesheet and
    // efactura documents are refused with 404 and a message naming the category with its first
    // letter upper-cased. The stored calls run while the array is built, so those documents exist
    // before the first link.
    const struct {
        std::string what;
        int64_t id;
        int status;
        json body;
    } cases[] = {
        {"a client document", contract, 200, nullptr},
        {"the same again", contract, 409, {{"detail", "Document " + std::to_string(contract) + " already linked to invoice QA-L1"}}},
        {"a statement", stored("statement", "2025-01", "jan.csv", "x"), 404,
         {{"detail", "Statement documents cannot be linked to invoices"}}},
        {"a timesheet", stored("timesheet", "1_2025_01", "ts.pdf", "x"), 404,
         {{"detail", "Timesheet documents cannot be linked to invoices"}}},
        {"an e-Factura file", stored("efactura", "msg-L1", "msg.xml", "x"), 404,
         {{"detail", "Efactura documents cannot be linked to invoices"}}},
        {"an unknown document", 999999, 404, {{"detail", "Document '999999' not found"}}},
    };
    for (const auto& c : cases) {
        auto res = link("QA-L1", c.id);
        EXPECT_EQ(res.status, c.status) << c.what << ": " << res.body;
        if (c.status == 200) {
            EXPECT_EQ(res.json_body()["id"], c.id) << c.what;
            // Linking keeps the document's own category instead of making it an
            // invoice_attachment.
            EXPECT_EQ(res.json_body()["category"], "client") << c.what;
            EXPECT_EQ(shape_problems_of("/api/invoices/{invoice_number}/documents/{document_id}", "put", res.json_body()),
                      std::vector<std::string>{});
        } else {
            EXPECT_EQ(res.json_body(), c.body) << c.what;
        }
    }
    // Only the client document ended up among the attachments.
    EXPECT_EQ(listed("QA-L1").second, std::vector<int64_t>{contract});
}

TEST_F(InvoiceAttachmentsApi, DetachingKeepsOrDeletesByWhatStillLinksTheDocument) {
    for (const char* n : {"QA-D1", "QA-D2"}) local_invoice(n);
    // Setup: upload_only has one link, upload_shared is also linked to QA-D2, a transaction holds
    // upload_paid, client_doc is linked to both invoices, and client_paid to QA-D1 and a
    // transaction.
    const int64_t upload_only = upload_ok("QA-D1", "only.pdf");
    const int64_t upload_shared = upload_ok("QA-D1", "shared.pdf");
    ASSERT_EQ(link("QA-D2", upload_shared).status, 200);
    const int64_t upload_paid = upload_ok("QA-D1", "paid.pdf");
    transaction_link(upload_paid);
    const int64_t client_doc = stored("client", "4", "offer.pdf", "2025-02-01T10:00:00+02:00");
    for (const char* n : {"QA-D1", "QA-D2"}) ASSERT_EQ(link(n, client_doc).status, 200);
    const int64_t client_paid = stored("client", "4", "paid-offer.pdf", "2025-02-01T10:00:00+02:00");
    ASSERT_EQ(link("QA-D1", client_paid).status, 200);
    transaction_link(client_paid);

    // Steps in order; `category` is the document's in the document list afterwards ("" once deleted).
    const struct {
        std::string what, invoice;
        int64_t id;
        bool delete_file;
        int status;
        std::string detail, category;
    } steps[] = {
        {"last link of an upload", "QA-D1", upload_only, false, 204, "", "none"},
        {"an upload still linked elsewhere", "QA-D1", upload_shared, false, 204, "", "invoice_attachment"},
        {"its last link, delete asked", "QA-D2", upload_shared, true, 204, "", "none"},
        {"an upload a transaction holds", "QA-D1", upload_paid, false, 204, "", "invoice_attachment"},
        {"a client document linked elsewhere", "QA-D1", client_doc, true, 400,
         "Cannot delete document " + std::to_string(client_doc) + ": still linked to 1 other invoice(s)", "client"},
        {"its other link, kept", "QA-D2", client_doc, false, 204, "", "client"},
        {"its last link, deleted", "QA-D1", client_doc, true, 204, "", ""},
        {"a client document a transaction holds", "QA-D1", client_paid, true, 400,
         "Cannot delete document " + std::to_string(client_paid) + ": still linked to 1 transaction(s)", "client"},
        {"a link already gone", "QA-D2", upload_shared, false, 404,
         "Document '" + std::to_string(upload_shared) + "' not found", "none"},
    };
    // The steps pin these rules: an upload detached from its last invoice becomes category 'none'
    // and keeps its file, even with delete_file; a transaction link keeps an upload's category; a
    // client document refuses delete_file while another invoice or a transaction still links it,
    // and goes away with its file on its last link; a link already removed answers 404.
    for (const auto& s : steps) {
        auto res = detach(s.invoice, s.id, s.delete_file);
        EXPECT_EQ(res.status, s.status) << s.what << ": " << res.body;
        // A 204 carries an empty body.
        if (s.status == 204) EXPECT_EQ(res.body, "") << s.what;
        else EXPECT_EQ(res.json_body(), (json{{"detail", s.detail}})) << s.what;
        const json doc = in_document_list(s.id);
        // An empty category means the document must be gone from the list.
        if (s.category.empty()) EXPECT_TRUE(doc.is_null()) << s.what;
        else EXPECT_EQ(doc.value("category", ""), s.category) << s.what;
    }
    EXPECT_TRUE(fs::exists(business_dir() / "invoice_attachments/QA-D1/only.pdf"));
    EXPECT_TRUE(fs::exists(business_dir() / "invoice_attachments/QA-D1/shared.pdf"));
    // Only client_doc's file is gone; paid-offer.pdf stays because its delete was refused.
    EXPECT_FALSE(fs::exists(business_dir() / "test-docs/client/4/offer.pdf"));
    EXPECT_TRUE(fs::exists(business_dir() / "test-docs/client/4/paid-offer.pdf"));
    // A refused delete leaves the link it was asked to remove.
    EXPECT_EQ(listed("QA-D1").second, std::vector<int64_t>{client_paid});
    // A document set aside can be linked again.
    EXPECT_EQ(link("QA-D2", upload_only).status, 200);
    // upload_only is QA-D2's only attachment now, since client_doc and upload_shared were detached
    // from it.
    EXPECT_EQ(listed("QA-D2").second, std::vector<int64_t>{upload_only});
}

TEST_F(InvoiceAttachmentsApi, OwnFilesFollowTheKindOfInvoiceAndAreNotRepeatedAmongAttachments) {
    // QA-X1 is external, QA-I1 local, QA-M1 local with an efactura message, and QA-E1 exists only
    // as an efactura message.
    external_invoice("QA-X1");
    local_invoice("QA-I1");
    local_invoice("QA-M1");
    efactura_message("msg-M1", "QA-M1");
    efactura_message("msg-E1", "QA-E1");

    // created_at values set the order of own files, newest first: QA-I1's xml at 11:00 comes
    // before its pdf at 10:00.
    const int64_t i1_pdf = stored("invoice", "QA-I1", "QA-I1.pdf", "2025-01-15T10:00:00+02:00");
    const int64_t i1_xml = stored("invoice", "QA-I1", "QA-I1.xml", "2025-01-15T11:00:00+02:00");
    const int64_t m1_pdf = stored("invoice", "QA-M1", "QA-M1.pdf", "2025-01-15T10:00:00+02:00");
    const int64_t m1_zip = stored("efactura", "msg-M1", "msg-M1.zip", "2025-01-16T10:00:00+02:00");
    const int64_t m1_xml = stored("efactura", "msg-M1", "req-M1.xml", "2025-01-16T09:00:00+02:00");
    const int64_t e1_xml = stored("efactura", "msg-E1", "req-E1.xml", "2025-01-17T09:00:00+02:00");
    stored("invoice", "QA-X1", "QA-X1.pdf", "2025-01-15T10:00:00+02:00");  // the external invoice has no own files
    const int64_t older_note = stored("client", "5", "note.pdf", "2025-01-01T10:00:00+02:00");

    const int64_t x1_upload = upload_ok("QA-X1", "receipt.pdf");
    ASSERT_EQ(link("QA-X1", older_note).status, 200);
    const int64_t m1_upload = upload_ok("QA-M1", "timesheet.pdf");
    ASSERT_EQ(link("QA-M1", m1_pdf).status, 200);  // its own file, linked as well
    ASSERT_EQ(link("QA-M1", older_note).status, 200);
    // QA-E1 has no invoice row, yet linking to it succeeds through its efactura message.
    ASSERT_EQ(link("QA-E1", older_note).status, 200);

    const struct {
        std::string number;
        std::vector<int64_t> primary, attachments;
    } cases[] = {
        {"QA-X1", {}, {x1_upload, older_note}},
        {"QA-I1", {i1_xml, i1_pdf}, {}},
        {"QA-M1", {m1_zip, m1_xml, m1_pdf}, {m1_upload, older_note}},
        {"QA-E1", {e1_xml}, {older_note}},
    };
    for (const auto& c : cases) {
        const auto [primary, attachments] = listed(c.number);
        EXPECT_EQ(primary, c.primary) << c.number;
        EXPECT_EQ(attachments, c.attachments) << c.number;
    }
}
