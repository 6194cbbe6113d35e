/*
 * Exercises the archive export endpoint end to end. A fixture creates a client and one bank
 * account, and stores files as that client's documents. It records statement imports for those
 * files directly in the business database and builds the JSON the month screen posts. The tests
 * unzip the answer to check which files go in, in what order and under which folder. They also
 * check the status and detail of requests that fail.
 */
#include <gtest/gtest.h>

#include <memory>

#include "adapters/archive/zip_archive.h"
#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;

namespace {

// Stored files of a business (kept as a client's documents), March and February statements
// recorded against them, and the request the month screen sends.
class ArchiveExportApi : public ::testing::Test {
protected:
    // Every test starts with one client, whose id is kept as text for document URLs, and one bank
    // account, the only row that statement() refers to.
    void SetUp() override {
        auto client = server.post("/api/clients", {{"name", "Sigma Soft SRL"}, {"address", "Str. Lungă 5"}});
        ASSERT_EQ(client.status, 200) << client.body;
        client_ = std::to_string(client.json_body()["id"].get<long long>());
        auto account = server.post("/api/bank-accounts", {{"account_name", "Main"}, {"bank_name", "ING Bank"},
                                                          {"bank_type", "ING Bank"}, {"iban", kIban}});
        ASSERT_LT(account.status, 300) << account.body;
    }

    // An empty client means the fixture's client. The answered document id is what statement and
    // request refer to.
    long long stored(const std::string& filename, const std::string& content, const std::string& client = "") {
        auto res = server.upload("/api/clients/" + (client.empty() ? client_ : client) + "/documents", filename, content);
        EXPECT_LT(res.status, 300) << res.body;
        return res.json_body()["id"].get<long long>();
    }

    // Writes the import row straight into the database, tied to the single bank account; the 'x'
    // values only fill the timestamp columns.
    void statement(const std::string& month, const std::string& type, long long document_id) {
        quorvel::db::Connection(server.base_dir() / "data/default/quorvel.db")
            .prepare("INSERT INTO bank_statement_imports (bank_account_id, month_year, document_type, document_id, "
                     "import_date, created_at, updated_at) VALUES ((SELECT id FROM bank_accounts), ?, ?, ?, 'x', "
                     "'x', 'x')")
            .bind_all(month, type, static_cast<int64_t>(document_id))
            .run();
    }

    // Year and generation time are fixed, so only the month and the two lists vary between tests;
    // the invoice list always names FC-0042.
    static json request(int month, json invoice_documents = json::object(), json transactions = json::array()) {
        return {{"transactions", std::move(transactions)},
                {"invoices", json::array({"FC-0042"})},
                {"invoiceDocuments", std::move(invoice_documents)},
                {"selectedMonth", month},
                {"selectedYear", 2026},
                {"generatedAt", "2026-04-02T10:00:00"},
                {"summary", json::object()}};
    }

    // Entry names and contents of the answered archive.
    static std::vector<std::pair<std::string, std::string>> entries(const HttpResult& res) {
        auto zip = quorvel::ZipArchive::from_bytes(res.body);
        std::vector<std::pair<std::string, std::string>> out;
        // Each entry is read whole, with a limit of 1 << 20 bytes that every test file stays far
        // below.
        for (std::size_t i = 0; i < zip->size(); ++i) out.emplace_back(zip->name(i), zip->read(i, 1 << 20, true));
        return out;
    }

    static constexpr const char* kIban = "RO49AAAA1B31007593840000";
    TestServer server;
    std::string client_;
};

}  // namespace

TEST_F(ArchiveExportApi, PacksTheMonthsStatementsInvoiceFoldersAndTransactionFiles) {
    // Two March statements and one February statement; only March matches selectedMonth 3 of 2026.
    statement("2026-03", "pdf", stored("extras-martie.pdf", "%PDF martie"));
    statement("2026-03", "csv", stored("extras-martie.csv", "data;suma"));
    statement("2026-02", "pdf", stored("extras-februarie.pdf", "%PDF februarie"));
    const long long pdf = stored("FC-0042.pdf", "%PDF factura");
    const long long xml = stored("FC-0042.xml", "<Invoice/>");
    const long long html = stored("FC-0042.html", "<html/>");
    // Two files named contract.pdf are stored under different clients, so both exist on disk.
    const long long contract = stored("contract.pdf", "%PDF contract 1");
    // The same name at another client's place on disk.
    const auto other = server.post("/api/clients", {{"name", "Beta SRL"}, {"address", "Str. Scurtă 2"}});
    const long long other_contract =
        stored("contract.pdf", "%PDF contract 2", std::to_string(other.json_body()["id"].get<long long>()));
    const long long receipt = stored("bon.jpg", "JPEG");

    // FC-0042 lists five files, but the html one and the missing id 99999 add nothing to the
    // archive. FC-0043 holds the second contract.pdf.
    const json folders = {{"FC-0042", {{{"id", pdf}, {"file_type", "pdf"}},
                                       {{"id", xml}, {"file_type", "xml"}},
                                       {{"id", html}, {"file_type", "html"}},
                                       {{"id", contract}, {"file_type", "pdf"}},
                                       {{"id", 99999}, {"file_type", "pdf"}}}},  // gone: skipped
                          {"FC-0043", {{{"id", other_contract}, {"file_type", "pdf"}}}}};
    // Transaction 12 brings the receipt; transaction 13 brings nothing.
    const json transactions = {{{"transactionId", 12}, {"attachedDocuments", {{{"id", receipt}}}}},
                               {{"transactionId", 13}, {"attachedDocuments", json::array()}}};
    auto res = server.post("/api/export/archive", request(3, folders, transactions));
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.header("content-type"), "application/zip");
    // Month 3 of year 2026 names the file 2026.Mar.zip.
    EXPECT_EQ(res.header("content-disposition"), "attachment; filename=2026.Mar.zip");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Statements go at the root in import order, invoice files under their invoice's folder and
    // transaction files at the root. The second contract.pdf is dropped because a file of that
    // name is already in. So FC-0043 gets no folder and the total is six.
    EXPECT_EQ(entries(res), (Entries{{"extras-martie.pdf", "%PDF martie"},
                                     {"extras-martie.csv", "data;suma"},
                                     {"FC-0042/FC-0042.pdf", "%PDF factura"},
                                     {"FC-0042/FC-0042.xml", "<Invoice/>"},
                                     {"FC-0042/contract.pdf", "%PDF contract 1"},
                                     {"bon.jpg", "JPEG"}}));
    EXPECT_TRUE(server.output_has("Total files in archive: 6"));
    EXPECT_TRUE(server.output_has("File contract.pdf already added."));
}

// A month with no statements, invoice files or transaction files still answers 200 with a valid
// zip that has no entries; month 12 names it Dec.
TEST_F(ArchiveExportApi, AnEmptyMonthGivesAnEmptyValidArchive) {
    statement("2026-02", "pdf", stored("extras-februarie.pdf", "%PDF februarie"));
    auto res = server.post("/api/export/archive", request(12));
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.header("content-disposition"), "attachment; filename=2026.Dec.zip");
    EXPECT_TRUE(entries(res).empty());
}

TEST_F(ArchiveExportApi, MissingFilesAndBadRequestsFailWithoutAnArchive) {
    // The May statement row keeps pointing at this document after its file is deleted from disk
    // below.
    const long long gone_file = stored("sters.pdf", "%PDF");
    statement("2026-05", "pdf", gone_file);
    std::filesystem::path stored_path;
    // The test does not know the stored path, so it finds the file by name under the business
    // directory.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server.base_dir() / "data/default"))
        if (entry.path().filename() == "sters.pdf") stored_path = entry.path();
    ASSERT_FALSE(stored_path.empty());
    std::filesystem::remove(stored_path);

    struct Case {
        json body;
        int status;
        std::string detail;
    };
    // An unknown document id, an out-of-range month and an unreadable statement file answer 500. A
    // body missing required fields or an invoice folder that is not a list fails validation with
    // 422.
    const Case cases[] = {
        {request(3, json::object(), {{{"transactionId", 1}, {"attachedDocuments", {{{"id", 4242}}}}}}), 500,
         "Archive export failed: Document '4242' not found"},
        {request(13), 500, "Archive export failed: Month must be between 1 and 12, not 13"},
        {request(5), 500, ""},  // the statement's file is gone
        {json{{"invoices", json::array()}}, 422, ""},
        {request(3, json{{"FC-1", "not a list"}}), 422, ""},
    };
    for (const auto& c : cases) {
        auto res = server.post("/api/export/archive", c.body);
        EXPECT_EQ(res.status, c.status) << c.body << res.body;
        // An empty detail means only the prefix check below applies.
        if (!c.detail.empty()) EXPECT_EQ(res.json_body()["detail"], c.detail);
        if (c.status == 500)
            EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind("Archive export failed: ", 0), 0u) << res.body;
    }
    // The 500 answers also write an error line to the server output.
    EXPECT_TRUE(server.output_has("Archive export error: "));
}
