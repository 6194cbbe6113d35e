/*
 * Exercises the invoice file endpoints of a running test server: generating PDF and XML files,
 * storing them under the business directory, recording them in the documents table, and serving
 * them back. One TestServer is started for the whole suite, and SetUpTestSuite creates the
 * settings, bank account, client and invoice series that invoices need. Each test then makes
 * invoices with its own numbers through create_invoice, runs generate, and checks the responses,
 * the stored bytes and the rows returned by document_rows. The tests share one server and
 * database, so they stay apart only through distinct invoice numbers. Some tests write to the
 * database directly through db::Connection to set up states such as a blank IBAN or changed notes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "common/sha256.h"
#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace db = quorvel::db;
namespace fs = std::filesystem;

namespace {

using quorvel::testing::read_file;
using quorvel::testing::command_output;

// One server for the suite; each test makes its own invoice numbers.
class InvoiceFilesApi : public ::testing::Test {
protected:
    // Runs once before the suite's tests. The shared values are heap pointers so they outlive each
    // test fixture instance, and TearDownTestSuite frees them. A failed ASSERT here returns from
    // this function early, so later statics such as client_id_ and series_id_ keep their initial
    // zero.
    static void SetUpTestSuite() {
        server_ = new TestServer();
        auto& s = *server_;
        auto active = s.get("/api/businesses/active").json_body();
        // The database path comes from the active business, and its parent directory is the root
        // that generated file paths are relative to, so "invoices/F-1/F-1.pdf" resolves to
        // business_dir_/invoices/F-1/F-1.pdf.
        db_path_ = new std::string(active["db_path"].get<std::string>());
        business_dir_ = new fs::path(fs::path(*db_path_).parent_path());
        // The company name set here is required for generation;
        // FailedGenerationLeavesNoTemporaryFile blanks it to reach the error and then restores it.
        auto settings = s.put("/api/business-settings",
                              {{"company_name", "Atelier Digital SRL"}, {"address", "Str. Memorandumului 28"},
                               {"country", "Romania"}, {"county", "Cluj"}, {"city", "Cluj-Napoca"},
                               {"reg_number", "RO12345674"}, {"tax_id", "J12/345/2020"}, {"vat_code", "RO12345674"},
                               {"vat_payer", true}, {"contact", "Ana Pop"}});
        ASSERT_EQ(settings.status, 200) << settings.body;
        auto account = s.post("/api/bank-accounts", {{"account_name", "Main"}, {"bank_name", "ING Bank"},
                                                      {"bank_type", "ING Bank"}, {"iban", "RO49 AAAA 1B31 0075 9384 0000"},
                                                      {"swift_code", "INGBROBU"}, {"is_default", true}});
        ASSERT_EQ(account.status, 200) << account.body;
        // The '&', '<' and '>' in the name test escaping, and XmlHashIsTheSha256OfTheStoredBytes
        // expects "&amp;" and "&lt;" in the XML. Sector 3 is expected to appear as SECTOR3, and
        // the CUI custom field is one of the values the XML requires.
        auto client = s.post("/api/clients", {{"name", "Client & <Exemplu> SA"}, {"address", "Bd. Revoluției 10"},
                                              {"country", "Romania"}, {"county", "București"}, {"city", "Sector 3"},
                                              {"email", "maria@example.ro"},
                                              {"custom_fields", {{"CUI", "RO18547290"}}}});
        ASSERT_EQ(client.status, 200) << client.body;
        client_id_ = client.json_body()["id"].get<int64_t>();
        // With prefix "F" and separator "-", invoice numbers in this suite take the form F-1.
        auto series = s.post("/api/invoice-series", {{"name", "F"}, {"prefix", "F"}, {"separator", "-"}});
        ASSERT_EQ(series.status, 200) << series.body;
        series_id_ = series.json_body()["id"].get<int64_t>();
    }
    static void TearDownTestSuite() {
        delete server_;
        delete db_path_;
        delete business_dir_;
    }

    TestServer& server() { return *server_; }

    // Every invoice gets one item: 10 x 33.335 = 333.35 net, 19% VAT = 63.34, total 396.69. A
    // client_id of 0 selects the suite's client, and an empty iban leaves the field out of the
    // body. Only EXPECT is used on the status, so the test still reads the returned id when
    // creation fails.
    int64_t create_invoice(const std::string& number, const std::string& iban = "RO49 AAAA 1B31 0075 9384 0000",
                           const json& extra = json::object(), int64_t client_id = 0) {
        json body = {{"client_id", client_id ? client_id : client_id_}, {"invoice_series_id", series_id_}, {"invoice_number", number},
                     {"issue_date", "2025-01-15"},
                     {"items", json::array({{{"description", "Dezvoltare „ăâîșț” & <api>"}, {"quantity", 10},
                                             {"unit_price", 33.335}, {"unit", "hours"}, {"vat_rate", 0.19}}})},
                     {"notes", "Plata în 30 de zile"}};
        if (!iban.empty()) body["bank_account_iban"] = iban;
        // Entries in extra are applied last, so they override defaults or add fields such as
        // invoice_currency and exchange_rate.
        for (const auto& [key, value] : extra.items()) body[key] = value;
        auto res = server().post("/api/invoices", body);
        EXPECT_EQ(res.status, 200) << res.body;
        return res.json_body()["invoice"]["id"].get<int64_t>();
    }
    // The format is put into the URL exactly as given, which lets tests send values like "txt" or
    // "PDF". The body is null.
    HttpResult generate(int64_t id, const std::string& format) {
        return server().post("/api/invoices/" + std::to_string(id) + "/generate/" + format, nullptr);
    }
    // Opens a new connection on each call and matches documents on the invoice number, not the
    // numeric id. Tests use the row count to show that a second generation reuses the row and that
    // a failed one adds none.
    std::vector<std::pair<int64_t, std::string>> document_rows(const std::string& number) {
        db::Connection conn(*db_path_);
        std::vector<std::pair<int64_t, std::string>> rows;
        auto stmt = conn.prepare("SELECT id, file_path FROM documents WHERE category = 'invoice' AND entity_id = ?");
        stmt.bind_all(number);
        while (stmt.step()) rows.emplace_back(stmt.get_int(0), stmt.get_text(1));
        return rows;
    }

    static TestServer* server_;
    static std::string* db_path_;
    static fs::path* business_dir_;
    static int64_t client_id_, series_id_;
};

// These stay null and zero until SetUpTestSuite fills them.
TestServer* InvoiceFilesApi::server_ = nullptr;
std::string* InvoiceFilesApi::db_path_ = nullptr;
fs::path* InvoiceFilesApi::business_dir_ = nullptr;
int64_t InvoiceFilesApi::client_id_ = 0;
int64_t InvoiceFilesApi::series_id_ = 0;

TEST_F(InvoiceFilesApi, GeneratingThePdfTwiceKeepsOneDocumentWithTheNewContent) {
    const auto id = create_invoice("F-1");
    auto first = generate(id, "pdf");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json_body(), (json{{"message", "PDF file generated successfully"},
                                       {"file_path", "invoices/F-1/F-1.pdf"}, {"invoice_number", "F-1"}}));
    auto rows = document_rows("F-1");
    ASSERT_EQ(rows.size(), 1u);
    const fs::path stored = *business_dir_ / "invoices/F-1/F-1.pdf";
    const auto first_bytes = read_file(stored);
    // rfind with position 0 checks only for the "%PDF-" prefix at the start of the file.
    EXPECT_EQ(first_bytes.rfind("%PDF-", 0), 0u);

    // Editing the notes changes the drawn page.
    db::Connection conn(*db_path_);
    // Changing the notes directly gives the second generation different input, so the byte
    // comparison below shows the stored file was rewritten.
    conn.prepare("UPDATE invoices SET notes = 'Alte note' WHERE id = ?").bind_all(id).run();
    ASSERT_EQ(generate(id, "pdf").status, 200);
    auto again = document_rows("F-1");
    ASSERT_EQ(again.size(), 1u);
    // The same document id shows the row was updated in place rather than a second row being
    // added.
    EXPECT_EQ(again[0].first, rows[0].first) << "same document row";
    const auto second_bytes = read_file(stored);
    EXPECT_NE(second_bytes, first_bytes);

    auto served = server().get("/api/invoices/F-1/file/pdf");
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), "application/pdf");
    EXPECT_EQ(served.header("Content-Disposition"), "inline; filename=\"invoice_F-1.pdf\"");
    EXPECT_EQ(served.body, second_bytes);

    // Checking the page text is optional and only runs when pdftotext is installed. 396.69 is the
    // gross total from create_invoice (333.35 + 63.34).
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const auto text = command_output("pdftotext '" + stored.string() + "' -");
        for (const char* value : {"F-1", "Atelier Digital SRL", "Client & <Exemplu> SA", "Dezvoltare „ăâîșț” & <api>",
                                  "33.335", "396.69", "RO49 AAAA 1B31 0075 9384 0000", "Alte note", "INGBROBU"})
            EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
    }
}

TEST_F(InvoiceFilesApi, XmlHashIsTheSha256OfTheStoredBytes) {
    const auto id = create_invoice("F-2");
    auto res = generate(id, "xml");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["message"], "XML file generated successfully");
    const auto bytes = read_file(*business_dir_ / "invoices/F-2/F-2.xml");
    // The stored xml_hash must equal the hex SHA-256 of the exact bytes on disk; a 64-character
    // string is the length of the hex form.
    const auto hash = quorvel::sha256_hex(bytes);
    EXPECT_EQ(hash.size(), 64u);
    db::Connection conn(*db_path_);
    auto stmt = conn.prepare("SELECT xml_hash FROM invoices WHERE id = ?");
    stmt.bind_all(id);
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.get_text(0), hash);
    EXPECT_NE(bytes.find("<cbc:CityName>SECTOR3</cbc:CityName>"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Client &amp; &lt;Exemplu&gt; SA"), std::string::npos);

    auto served = server().get("/api/invoices/F-2/file/xml");
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), "application/xml");
    EXPECT_EQ(served.header("Content-Disposition"), "inline; filename=\"invoice_F-2.xml\"");
    EXPECT_EQ(served.body, bytes);
}

TEST_F(InvoiceFilesApi, GenerationErrors) {
    const auto id = create_invoice("F-3");
    // Stored invoices always carry the column; an empty one means no account was chosen.
    const auto no_account = create_invoice("F-4");
    // The IBAN is blanked through SQL, which makes the server take its "no bank account set" path.
    db::Connection(*db_path_).prepare("UPDATE invoices SET bank_account_iban = '' WHERE id = ?").bind_all(no_account).run();
    // RO00GONE matches none of the created bank accounts, so generation reports the account as not
    // found.
    const auto gone_account = create_invoice("F-5", "RO00GONE");
    struct Case {
        std::string path;
        int status;
        std::string detail;
    };
    // Invoice 5 with "html" expects a missing-generator error. The "PDF" case shows that format
    // names are case-sensitive, and 999999 stands for an id that does not exist.
    const std::vector<Case> cases = {
        {"/api/invoices/5/generate/html", 400, "Generator for 'html' not found"},
        {"/api/invoices/" + std::to_string(id) + "/generate/txt", 400, "Format must be 'html', 'xml', or 'pdf'"},
        {"/api/invoices/" + std::to_string(id) + "/generate/PDF", 400, "Format must be 'html', 'xml', or 'pdf'"},
        {"/api/invoices/999999/generate/pdf", 404, "Invoice '999999' not found"},
        {"/api/invoices/" + std::to_string(no_account) + "/generate/xml", 400,
         "Invoice has no bank account set. Please edit the invoice and select a bank account before generating."},
        {"/api/invoices/" + std::to_string(gone_account) + "/generate/pdf", 404, "Bank account 'RO00GONE' not found"},
    };
    for (const auto& c : cases) {
        auto res = server().post(c.path, nullptr);
        EXPECT_EQ(res.status, c.status) << c.path << " " << res.body;
        EXPECT_EQ(res.json_body(), (json{{"detail", c.detail}})) << c.path;
    }
    // The failed XML generation for F-4 must leave no document row.
    EXPECT_TRUE(document_rows("F-4").empty());
    // A non-numeric id is rejected with 422, and no detail body is checked for it.
    EXPECT_EQ(server().post("/api/invoices/abc/generate/pdf", nullptr).status, 422);
}

TEST_F(InvoiceFilesApi, XmlOfAnInvoiceNotInRonStatesItsVatInRon) {
    // Prices in RON (the client's currency), issued in EUR: 10 x 33.335 = 333.35 RON, VAT 63.34 RON.
    const auto in_eur = create_invoice("F-30", "RO49 AAAA 1B31 0075 9384 0000",
                                       {{"invoice_currency", "EUR"}, {"exchange_rate", 0.2}});
    auto res = generate(in_eur, "xml");
    ASSERT_EQ(res.status, 200) << res.body;
    const auto bytes = read_file(*business_dir_ / "invoices/F-30/F-30.xml");
    // The match includes the newline and two-space indent, so the XML must put TaxCurrencyCode on
    // the line right after DocumentCurrencyCode.
    EXPECT_NE(bytes.find("<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>\n"
                         "  <cbc:TaxCurrencyCode>RON</cbc:TaxCurrencyCode>"),
              std::string::npos) << bytes;
    // 63.34 is 333.35 x 0.19 = 63.3365, rounded to two decimals and stated in RON.
    EXPECT_NE(bytes.find("<cbc:TaxAmount currencyID=\"RON\">63.34</cbc:TaxAmount>"), std::string::npos) << bytes;

    // Priced and issued in EUR: the invoice has no RON rate, so the XML is refused with the
    // reason; the PDF is not concerned.
    auto eur_client = server().post("/api/clients", {{"name", "Foreign GmbH"}, {"address", "Hauptstr. 1"},
                                                     {"currency", "EUR"}, {"country", "Germany"}});
    ASSERT_EQ(eur_client.status, 200) << eur_client.body;
    // No exchange_rate is passed, and both the client and the invoice use EUR, so no RON figure
    // can be derived.
    const auto all_eur = create_invoice("F-31", "RO49 AAAA 1B31 0075 9384 0000", {{"invoice_currency", "EUR"}},
                                        eur_client.json_body()["id"].get<int64_t>());
    res = generate(all_eur, "xml");
    EXPECT_EQ(res.status, 400) << res.body;
    EXPECT_EQ(res.json_body()["detail"],
              "Cannot generate the e-Factura XML of an invoice in EUR with prices in EUR: the VAT must also be "
              "stated in RON and the invoice has no RON rate. Issue the invoice in RON, or with prices in RON.");
    EXPECT_TRUE(document_rows("F-31").empty());
    // The same invoice still yields a PDF, so the RON check applies only to XML.
    EXPECT_EQ(generate(all_eur, "pdf").status, 200);
}

TEST_F(InvoiceFilesApi, XmlNamesTheDataTheNationalSystemRequires) {
    // The address is empty and there is no CUI custom field, which gives the error message naming
    // both values.
    auto person = server().post("/api/clients", {{"name", "Ion Ionescu"}, {"address", ""}, {"county", "Cluj"}});
    ASSERT_EQ(person.status, 200) << person.body;
    const auto person_id = person.json_body()["id"].get<int64_t>();
    const auto id = create_invoice("F-40", "RO49 AAAA 1B31 0075 9384 0000", json::object(), person_id);
    auto res = generate(id, "xml");
    EXPECT_EQ(res.status, 400) << res.body;
    EXPECT_EQ(res.json_body()["detail"],
              "Cannot generate the e-Factura XML: the national system requires the client's address, the client's "
              "\"CUI\" field (a person's CNP, or 0000000000000 when it is not known).");
    EXPECT_TRUE(document_rows("F-40").empty());

    // Filled in, the same invoice's XML is written.
    auto fixed = server().put("/api/clients/" + std::to_string(person_id),
                              {{"name", "Ion Ionescu"}, {"address", "Str. Florilor 3"}, {"county", "Cluj"},
                               {"city", "Cluj-Napoca"}, {"custom_fields", {{"CUI", "0000000000000"}}}});
    ASSERT_EQ(fixed.status, 200) << fixed.body;
    EXPECT_EQ(generate(id, "xml").status, 200);
    EXPECT_EQ(generate(id, "pdf").status, 200);
}

TEST_F(InvoiceFilesApi, ServingErrors) {
    struct Case {
        std::string path;
        int status;
        std::string detail;
    };
    // The serving endpoint checks the format and the source query value and returns 400 for
    // unknown ones. EFACTURA_RECEIVED looks up a stored message instead of a local file.
    const std::vector<Case> cases = {
        {"/api/invoices/F-404/file/pdf", 404, "Invoice file F-404.pdf not found"},
        {"/api/invoices/F-404/file/xml", 404, "Invoice file F-404.xml not found"},
        {"/api/invoices/F-404/file/txt", 400, "Format must be 'html', 'xml', or 'pdf'"},
        {"/api/invoices/F-404/file/xml?source=EFACTURA_RECEIVED", 404,
         "eFactura message not found for invoice F-404"},
        {"/api/invoices/F-404/file/xml?source=OTHER", 400,
         "Source must be 'LOCAL_CREATED', 'EFACTURA_RECEIVED' or 'EFACTURA_SENT'"},
    };
    for (const auto& c : cases) {
        auto res = server().get(c.path);
        EXPECT_EQ(res.status, c.status) << c.path << " " << res.body;
        EXPECT_EQ(res.json_body(), (json{{"detail", c.detail}})) << c.path;
    }
}

TEST_F(InvoiceFilesApi, LegacyFileMovesIntoTheStoreOnFirstRead) {
    // A file written under base_dir/data/invoices, outside the business directory, plays the role
    // of an older file location.
    const fs::path legacy = server().base_dir() / "data/invoices/F-OLD/F-OLD.pdf";
    fs::create_directories(legacy.parent_path());
    { std::ofstream(legacy, std::ios::binary) << "%PDF-1.4 legacy bytes"; }
    const fs::path html = server().base_dir() / "data/invoices/F-OLD/F-OLD.html";
    { std::ofstream(html, std::ios::binary) << "<html><body>Factură veche</body></html>"; }

    auto first = server().get("/api/invoices/F-OLD/file/pdf");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body, "%PDF-1.4 legacy bytes");
    // The first read copies the file into the business store and records one document row, while
    // the original file is left in place.
    ASSERT_EQ(document_rows("F-OLD").size(), 1u);
    EXPECT_EQ(read_file(*business_dir_ / "invoices/F-OLD/F-OLD.pdf"), "%PDF-1.4 legacy bytes");
    EXPECT_TRUE(fs::exists(legacy)) << "the legacy file stays";

    // Deleting the original makes the second read succeed only if it is served from the store.
    fs::remove(legacy);  // the second read comes from the store
    auto second = server().get("/api/invoices/F-OLD/file/pdf");
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(second.body, "%PDF-1.4 legacy bytes");

    auto page = server().get("/api/invoices/F-OLD/file/html");
    ASSERT_EQ(page.status, 200) << page.body;
    EXPECT_EQ(page.body, "<html><body>Factură veche</body></html>");
    // find is used because the Content-Type may carry parameters such as a charset after
    // "text/html".
    EXPECT_NE(page.header("Content-Type").find("text/html"), std::string::npos);
}

TEST_F(InvoiceFilesApi, FailedGenerationLeavesNoTemporaryFile) {
    // Without a business name nothing is written; after any run no temporary file is left.
    const auto id = create_invoice("F-6");
    // The full settings are saved so they can be put back at the end, since later tests on the
    // shared server need a company name.
    auto saved = server().get("/api/business-settings").json_body();
    json blank = saved;
    blank["company_name"] = "";
    ASSERT_EQ(server().put("/api/business-settings", blank).status, 200);
    auto res = generate(id, "pdf");
    EXPECT_EQ(res.status, 400) << res.body;
    EXPECT_EQ(res.json_body()["detail"],
              "Company information is not set. Please fill in the business settings before generating invoice files.");
    ASSERT_EQ(server().put("/api/business-settings", saved).status, 200);

    ASSERT_EQ(generate(id, "xml").status, 200);
    // The system temp directory and the server's tmp directory are both scanned for any entry
    // whose name starts with "quorvel-invoice-".
    for (const auto& dir : {fs::temp_directory_path(), server().base_dir() / "tmp"})
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().rfind("quorvel-invoice-", 0), std::string::npos)
                << "left behind: " << entry.path();
}

}  // namespace

// Slashes in the number are percent-encoded in the URL path, but the Content-Disposition filename
// keeps the raw slashes.
TEST_F(InvoiceFilesApi, ANumberWithSlashesIsServedByItsEncodedNumber) {
    const auto id = create_invoice("QV/26/0007");
    for (const char* format : {"pdf", "xml"}) {
        ASSERT_EQ(generate(id, format).status, 200) << format;
        auto res = server().get(std::string("/api/invoices/QV%2F26%2F0007/file/") + format);
        ASSERT_EQ(res.status, 200) << format << ": " << res.body;
        EXPECT_EQ(res.header("Content-Disposition"), std::string("inline; filename=\"invoice_QV/26/0007.") + format + "\"");
    }
    EXPECT_EQ(server().get("/api/invoices/QV%2F26%2F0007/file/pdf").body.rfind("%PDF", 0), 0u);
    // A different encoded number with no generated file returns 404.
    EXPECT_EQ(server().get("/api/invoices/QV%2F26%2F0099/file/pdf").status, 404);
}
