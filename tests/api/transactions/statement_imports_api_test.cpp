/*
 * Exercises the statement-import endpoints: the per-month overview, the single-month status,
 * uploads into format slots, removal of a whole month or of a month's PDF alone, and serving the
 * stored PDF. Tests upload through the fixture, then check the JSON answers, counts read straight
 * from the database, and the files under the business folder's statements/YYYY/MM tree. Several
 * tests use the current local month, since a one-month overview holds only that month. Others use
 * March 2025 and read the overview with a wider window.
 */
#include "api/transactions/statement_fixture.h"

using namespace quorvel::testing;

namespace {

using StatementImports = StatementApi;

// Returns one account's status object for one month. It returns JSON null when the month is
// outside the asked window or the account is not listed; the window defaults to one month.
json month_status(TestServer& server, const std::string& month, const std::string& iban, int months = 1) {
    auto res = server.get("/api/statement-imports?months=" + std::to_string(months));
    EXPECT_EQ(res.status, 200) << res.body;
    const json body = res.json_body();
    if (!body["imports_by_month"].contains(month)) return nullptr;
    for (const auto& status : body["imports_by_month"][month])
        if (status["bank_account_iban"] == iban) return status;
    return nullptr;
}

TEST_F(StatementImports, OverviewCoversTheAskedMonthsForEveryActiveAccount) {
    auto res = server.get("/api/statement-imports");
    ASSERT_EQ(res.status, 200);
    // With no accounts the overview is an empty object, even though the default window spans
    // months.
    EXPECT_EQ(res.body, R"({"imports_by_month":{}})") << "no accounts, no months";

    make_all_accounts();
    res = server.get("/api/statement-imports?months=1");
    ASSERT_EQ(res.status, 200) << res.body;
    const json months = res.json_body()["imports_by_month"];
    ASSERT_EQ(months.size(), 1u);
    // Asking for one month gives only the current month, with one entry per account. The default
    // window holds 24 months.
    EXPECT_EQ(months.begin().key(), current_month());
    EXPECT_EQ(months[current_month()].size(), 5u);
    EXPECT_EQ(server.get("/api/statement-imports").json_body()["imports_by_month"].size(), 24u);
    EXPECT_EQ(server.get("/api/statement-imports?months=60").status, 200);
    // 60 is accepted, while 0, 61 and a non-number are refused with 422.
    for (const char* bad : {"0", "61", "x"}) EXPECT_EQ(server.get(std::string("/api/statement-imports?months=") + bad).status, 422) << bad;

    const json libra = month_status(server, current_month(), kLibra);
    // A Libra account has a single required pdf slot that serves as both the transaction source
    // and the archive, empty until something is uploaded.
    EXPECT_EQ(libra["slots"], json::parse(
              R"([{"document_format":"pdf","roles":["transactions","archive"],"required":true,"is_filled":false,)"
              R"("document_id":null,"filename":null,"parser_used":null,"uploaded_at":null}])"));
    EXPECT_EQ(libra["is_imported"], false);
    EXPECT_EQ(libra["is_archive_ready"], false);
}

TEST_F(StatementImports, SlotsFillAsDocumentsArrive) {
    make_all_accounts();
    const std::string month = current_month();
    // Day 2 of the current month keeps the row inside the one-month window that month_status
    // reads.
    auto res = upload(kIng, "csv", "extras.csv", ing_csv({{current_month_day(2), "-5,00", "A"}}));
    ASSERT_EQ(res.status, 200) << res.body;
    json ing = month_status(server, month, kIng);
    EXPECT_EQ(ing["is_imported"], true);
    EXPECT_EQ(ing["is_archive_ready"], false);
    EXPECT_EQ(ing["transaction_count"], 1);
    EXPECT_EQ(ing["filename"], "extras.csv");
    EXPECT_EQ(ing["parser_used"], "ing_csv");
    EXPECT_EQ(ing["import_source"], "file");
    EXPECT_EQ(ing["pdf_document_id"], nullptr);
    // Slot 0 is the CSV source and slot 1 the PDF archive. Only the first is filled, so the month
    // is imported but not archive-ready.
    EXPECT_EQ(ing["slots"][0]["is_filled"], true);
    EXPECT_EQ(ing["slots"][1]["is_filled"], false);
    EXPECT_EQ(month_status(server, month, kIng2)["is_imported"], false) << "another account's month stays empty";

    ASSERT_EQ(upload(kIng, "pdf", "extras.pdf", "%PDF", "&month_year=" + month).status, 200);
    // Filling the PDF slot makes the month archive-ready; the archive slot records no parser.
    ing = month_status(server, month, kIng);
    EXPECT_EQ(ing["is_archive_ready"], true);
    EXPECT_EQ(ing["slots"][1]["filename"], "extras.pdf");
    EXPECT_EQ(ing["slots"][1]["parser_used"], nullptr);

    // Revolut: the XML slot is optional.
    ASSERT_EQ(upload(kRevolut, "csv", "r.csv", revolut_csv({{month + "-03 10:00:00", "1", "X"}})).status, 200);
    ASSERT_EQ(upload(kRevolut, "pdf", "r.pdf", "%PDF", "&month_year=" + month).status, 200);
    const json revolut = month_status(server, month, kRevolut);
    EXPECT_EQ(revolut["is_archive_ready"], true);
    EXPECT_EQ(revolut["slots"].size(), 3u);

    // The status of one month.
    res = server.get(std::string("/api/statement-imports/status?bank_account_iban=") + kIng + "&month_year=" + month);
    ASSERT_EQ(res.status, 200);
    json status = res.json_body();
    EXPECT_EQ(status["is_imported"], true);
    EXPECT_EQ(status["transaction_count"], 1);
    EXPECT_EQ(status["is_archive_ready"], false);
    EXPECT_EQ(status["filename"], nullptr);
    EXPECT_EQ(status["slots"], json::array());

    // Deleting an account hides it from the overview.
    ASSERT_EQ(server.del(std::string("/api/bank-accounts/") + kIng2).status / 100, 2);
    EXPECT_EQ(month_status(server, month, kIng2), nullptr);
}

TEST_F(StatementImports, StatusOfAMonthWithOnlyAPdfIsNotImported) {
    make_all_accounts();
    ASSERT_EQ(upload(kIng, "pdf", "a.pdf", "%PDF", "&month_year=2025-03").status, 200);
    auto status = server.get(std::string("/api/statement-imports/status?bank_account_iban=") + kIng +
                             "&month_year=2025-03").json_body();
    // A PDF alone files an import row, but the month counts as not imported and has no import id.
    // A status request without month_year fails with 422.
    EXPECT_EQ(status["is_imported"], false);
    EXPECT_EQ(status["import_id"], nullptr);
    EXPECT_EQ(server.get("/api/statement-imports/status?bank_account_iban=x").status, 422);
}

TEST_F(StatementImports, RemovingAMonthTakesItsTransactionsRowsAndDocumentsOnly) {
    make_all_accounts();
    ASSERT_EQ(upload(kIng, "csv", "march.csv", ing_csv({{"05.03.2025", "1,00", "a"}, {"06.03.2025", "2,00", "b"}})).status, 200);
    ASSERT_EQ(upload(kIng, "csv", "april.csv", ing_csv({{"01.04.2025", "3,00", "c"}})).status, 200);
    ASSERT_EQ(upload(kIng2, "csv", "other.csv", ing_csv({{"07.03.2025", "4,00", "d"}})).status, 200);
    // A March row that came in with April's statement still belongs to March.
    ASSERT_EQ(upload(kIng, "csv", "late.csv", ing_csv({{"01.05.2025", "5,00", "e"}, {"31.03.2025", "6,00", "f"}})).status, 200);
    const long long pdf_id =
        upload(kIng, "pdf", "march.pdf", "%PDF", "&month_year=2025-03").json_body()["document_id"];
    const std::string pdf_row = query_one("SELECT id FROM bank_statement_imports WHERE document_type = 'pdf'");
    const std::string business = database_path().parent_path().string();

    // Removing by the PDF row's id removes kIng's whole March: the 2 rows from march.csv plus the
    // 31 March row from late.csv, which makes the 3 reported.
    auto res = server.del("/api/statement-imports/" + pdf_row);
    ASSERT_EQ(res.status, 200) << res.body;
    const json body = res.json_body();
    EXPECT_EQ(body.dump(), json({{"import_id", std::stoll(pdf_row)},
                                 {"month_year", "2025-03"},
                                 {"bank_account_iban", kIng},
                                 {"transactions_deleted", 3},
                                 {"success", true}})
                               .dump());
    EXPECT_EQ(count("bank_transactions WHERE processing_date LIKE '2025-03%'"), 1) << "the other account's March stays";
    // Of the 6 rows stored, 3 remain: kIng2's 7 March row, April's 1 April row and late.csv's 1
    // May row.
    EXPECT_EQ(count("bank_transactions"), 3);
    // Only kIng2's March import record remains.
    EXPECT_EQ(count("bank_statement_imports WHERE month_year = '2025-03'"), 1);
    EXPECT_EQ(count("documents WHERE id = " + std::to_string(pdf_id)), 0);
    // The removed month's files leave statements/2025/03, while the other account's March file and
    // April's file stay.
    EXPECT_FALSE(std::filesystem::exists(business + "/statements/2025/03/march.pdf"));
    EXPECT_FALSE(std::filesystem::exists(business + "/statements/2025/03/march.csv"));
    EXPECT_TRUE(std::filesystem::exists(business + "/statements/2025/03/other.csv"));
    EXPECT_TRUE(std::filesystem::exists(business + "/statements/2025/04/april.csv"));

    // A second removal of the same id finds nothing, and the message names the id.
    res = server.del("/api/statement-imports/" + pdf_row);
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Statement import '" + pdf_row + "' not found");
}

TEST_F(StatementImports, SameFileNameFromTwoAccountsKeepsBothStatements) {
    make_all_accounts();
    // Statement files live beside the business database under statements/YYYY/MM.
    const std::string dir = (database_path().parent_path() / "statements/2025/03/").string();
    ASSERT_EQ(upload(kIng, "pdf", "extras.pdf", "%PDF first", "&month_year=2025-03").status, 200);
    auto res = upload(kIng2, "pdf", "extras.pdf", "%PDF second", "&month_year=2025-03");
    ASSERT_EQ(res.status, 200) << res.body;
    // The second account's file of the same name gets its IBAN appended before the extension, so
    // both fit in the same month folder.
    const std::string second_name = std::string("extras_") + kIng2 + ".pdf";
    EXPECT_EQ(res.json_body()["filename"], second_name);

    auto pdf_of = [&](const std::string& iban) {
        // Finds an import row of one account by joining to its IBAN and fetches that row's PDF;
        // query_one takes the first row the join returns.
        const std::string row = query_one("SELECT i.id FROM bank_statement_imports i JOIN bank_accounts a ON "
                                          "a.id = i.bank_account_id WHERE a.iban = '" + iban + "'");
        return server.get("/api/statement-imports/" + row + "/pdf").body;
    };
    EXPECT_EQ(pdf_of(kIng), "%PDF first");
    EXPECT_EQ(pdf_of(kIng2), "%PDF second");

    // A new upload into the same slot still replaces that account's own file in place.
    ASSERT_EQ(upload(kIng, "pdf", "extras.pdf", "%PDF first v2", "&month_year=2025-03").status, 200);
    ASSERT_EQ(upload(kIng2, "pdf", "extras.pdf", "%PDF second v2", "&month_year=2025-03").status, 200);
    EXPECT_EQ(count("documents"), 2);
    EXPECT_EQ(pdf_of(kIng), "%PDF first v2");
    EXPECT_EQ(pdf_of(kIng2), "%PDF second v2");
    EXPECT_TRUE(std::filesystem::exists(dir + "extras.pdf"));
    EXPECT_TRUE(std::filesystem::exists(dir + second_name));

    // Transaction sources: each account's transactions point at its own statement.
    ASSERT_EQ(upload(kIng, "csv", "extras.csv", ing_csv({{"05.03.2025", "1,00", "a"}})).status, 200);
    res = upload(kIng2, "csv", "extras.csv", ing_csv({{"06.03.2025", "2,00", "b"}, {"07.03.2025", "3,00", "c"}}));
    ASSERT_EQ(res.status, 200) << res.body;
    // Each CSV adds one document, and each account's transactions name a different source
    // statement.
    EXPECT_EQ(count("documents"), 4);
    EXPECT_EQ(count("bank_transactions"), 3);
    EXPECT_EQ(query_one("SELECT COUNT(DISTINCT source_statement_id) FROM bank_transactions"), "2");
    // A 24-month window is asked because March 2025 need not be the current month. The CSV's name
    // gets the same IBAN suffix.
    EXPECT_EQ(month_status(server, "2025-03", kIng2, 24)["filename"], std::string("extras_") + kIng2 + ".csv");

    // Removing one account's month leaves the other's files alone.
    const std::string first = query_one("SELECT MIN(id) FROM bank_statement_imports");
    ASSERT_EQ(server.del("/api/statement-imports/" + first).status, 200);
    EXPECT_EQ(count("documents"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir + "extras.pdf"));
    EXPECT_TRUE(std::filesystem::exists(dir + second_name));
    EXPECT_EQ(pdf_of(kIng2), "%PDF second v2");
}

TEST_F(StatementImports, SameFileNameInTwoSlotsOfOneAccountKeepsBoth) {
    make_all_accounts();
    // An archive XML and a statement that happen to share a name (Revolut accepts both).
    const std::string month = current_month();
    // The XML goes in first under the name 'statement', so the CSV of the same name is the one
    // renamed. With no extension, the IBAN suffix goes at the end.
    ASSERT_EQ(upload(kRevolut, "xml", "statement", "<x/>", "&month_year=" + month).status, 200);
    auto res = upload(kRevolut, "csv", "statement", revolut_csv({{month + "-03 10:00:00", "1", "X"}}),
                      "&parser_name=revolut_csv");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(count("documents"), 2);
    const json status = month_status(server, month, kRevolut);
    EXPECT_EQ(status["filename"], std::string("statement_") + kRevolut);
    bool xml_kept = false;
    // The last xml slot seen decides the flag, which holds when that slot kept the unsuffixed
    // name.
    for (const auto& slot : status["slots"])
        if (slot["document_format"] == "xml") xml_kept = slot["filename"] == "statement";
    EXPECT_TRUE(xml_kept) << status.dump();
}

TEST_F(StatementImports, RemovalKeepsAFileAnotherImportRowStillNames) {
    make_all_accounts();
    ASSERT_EQ(upload(kIng, "pdf", "extras.pdf", "%PDF", "&month_year=2025-03").status, 200);
    ASSERT_EQ(upload(kIng2, "pdf", "other.pdf", "%PDF", "&month_year=2025-03").status, 200);
    const std::string first = query_one("SELECT MIN(id) FROM bank_statement_imports");
    // Rows written before file names were kept apart per account could share one document.
    exec_sql("UPDATE bank_statement_imports SET document_id = (SELECT document_id FROM bank_statement_imports "
             "WHERE id = " + first + ") WHERE id <> " + first);
    // Removing the first row keeps the shared document row and its file, since the other import
    // still names them.
    ASSERT_EQ(server.del("/api/statement-imports/" + first).status, 200);
    EXPECT_EQ(count("documents WHERE filename = 'extras.pdf'"), 1);
    EXPECT_TRUE(std::filesystem::exists(database_path().parent_path() / "statements/2025/03/extras.pdf"));
}

TEST_F(StatementImports, MonthPdfIsServedInlineAndDeletedAlone) {
    make_all_accounts();
    ASSERT_EQ(upload(kIng, "csv", "march.csv", ing_csv({{"05.03.2025", "1,00", "a"}})).status, 200);
    ASSERT_EQ(upload(kIng, "pdf", "March.PDF", "%PDF-1.4 bytes", "&month_year=2025-03").status, 200);
    const std::string pdf_row = query_one("SELECT id FROM bank_statement_imports WHERE document_type = 'pdf'");
    const std::string csv_row = query_one("SELECT id FROM bank_statement_imports WHERE document_type = 'csv'");

    auto res = server.get("/api/statement-imports/" + pdf_row + "/pdf");
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "%PDF-1.4 bytes");
    EXPECT_EQ(res.header("Content-Type"), "application/pdf");
    // The stored name keeps its upper-case letters and is sent back for inline display.
    EXPECT_EQ(res.header("Content-Disposition"), "inline; filename=\"March.PDF\"");

    const struct {
        std::string path;
        int status;
        std::string detail;
    } failures[] = {
        {"/api/statement-imports/" + csv_row + "/pdf", 404, "No PDF attached to this import"},
        {"/api/statement-imports/999/pdf", 404, "Import record not found"},
    };
    for (const auto& f : failures) {
        res = server.get(f.path);
        EXPECT_EQ(res.status, f.status) << f.path;
        EXPECT_EQ(res.json_body()["detail"], f.detail) << f.path;
    }

    // Deleting the PDF of a non-PDF row, or of an unknown id, fails with 404.
    res = server.del("/api/statement-imports/" + csv_row + "/pdf");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Import " + csv_row + " is not a PDF row");
    res = server.del("/api/statement-imports/999/pdf");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Statement import '999' not found");

    // On the PDF row the deletion answers 204 and removes only that import row, its document and
    // its file. The CSV import, its transaction and its document remain.
    res = server.del("/api/statement-imports/" + pdf_row + "/pdf");
    EXPECT_EQ(res.status, 204) << res.body;
    EXPECT_EQ(count("bank_statement_imports"), 1) << "only the PDF slot empties";
    EXPECT_EQ(count("bank_transactions"), 1);
    EXPECT_EQ(count("documents"), 1);
    EXPECT_FALSE(std::filesystem::exists(database_path().parent_path() / "statements/2025/03/March.PDF"));
}

TEST_F(StatementImports, PdfRowWhoseDocumentIsNotAPdfOrIsGone) {
    make_all_accounts();
    // A PNG uploaded into the PDF slot is accepted; only serving it checks the filename, which
    // answers 400.
    ASSERT_EQ(upload(kIng, "pdf", "scan.png", "png", "&month_year=2025-03").status, 200);
    const std::string row = query_one("SELECT id FROM bank_statement_imports");
    const std::string doc = query_one("SELECT document_id FROM bank_statement_imports");
    auto res = server.get("/api/statement-imports/" + row + "/pdf");
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Document " + doc + " is not a PDF (filename: scan.png)");

    // With the file gone but the name changed to end in .pdf, the filename check passes and the
    // missing file surfaces as a generic 500.
    std::filesystem::remove(database_path().parent_path() / "statements/2025/03/scan.png");
    exec_sql("UPDATE documents SET filename = 'scan.pdf'");
    res = server.get("/api/statement-imports/" + row + "/pdf");
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Internal server error");

    // Foreign keys are turned off for this connection so the documents can go while the import row
    // still points at them; the lookup then answers 404.
    exec_sql("PRAGMA foreign_keys = OFF; DELETE FROM documents");
    res = server.get("/api/statement-imports/" + row + "/pdf");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "PDF document not found");
}

}  // namespace
