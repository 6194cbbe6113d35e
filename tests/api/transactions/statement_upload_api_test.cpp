/*
 * Exercises the statement upload and import endpoints through the StatementApi fixture. Each test
 * first creates the bank accounts with make_all_accounts, then sends multipart uploads through
 * upload or upload_raw. It checks both the JSON answer and the rows left in the documents,
 * bank_transactions and bank_statement_imports tables. A parsed upload is expected to file its
 * document under statements/<year>/<month>/, keep one import record per slot, and leave no
 * temporary file behind, while a refused one stores nothing at all. Archive formats such as pdf
 * are stored unparsed, and the import endpoint can parse a stored document later by its id.
 */
#include "api/transactions/statement_fixture.h"

using namespace quorvel::testing;

namespace {

using StatementUpload = StatementApi;

// Built with the ing_csv helper, using comma decimals. The rows span two months, but the first row
// is dated 05.03.2025, and the filing month comes from that first row, so the upload lands under
// 2025-03.
const std::string kMarch = ing_csv({{"05.03.2025", "-100,50", "Factura 12"},
                                    {"02.03.2025", "250,00", "Incasare"},
                                    {"28.02.2025", "-1,00", "Comision"}});

TEST_F(StatementUpload, IngCsvIsParsedFiledUnderItsFirstRowsMonthAndRecorded) {
    make_all_accounts();
    // The format is sent here as "CSV" and later as "csv". Both succeed and document_format reads
    // back lower-case, so the endpoint folds the case of the format.
    auto res = upload(kIng, "CSV", "extras.csv", kMarch);
    ASSERT_EQ(res.status, 200) << res.body;
    const json body = res.json_body();
    EXPECT_EQ(body["total_parsed"], 3);
    EXPECT_EQ(body["new_imported"], 3);
    EXPECT_EQ(body["duplicates_skipped"], 0);
    EXPECT_EQ(body["statement_filename"], "extras.csv");
    EXPECT_EQ(body["parser_used"], "ing_csv");
    EXPECT_EQ(body["bank_account_iban"], kIng);
    EXPECT_EQ(body["document_format"], "csv");
    EXPECT_EQ(body["month_year"], "2025-03");
    // statement_id is the documents row id, and it is used below to find the stored path, the
    // transactions and the import record.
    const long long doc_id = body["statement_id"];

    // The stored path is the month_year 2025-03 turned into a folder pair, followed by the
    // uploaded filename.
    EXPECT_EQ(query_one("SELECT file_path FROM documents WHERE id = " + std::to_string(doc_id)),
              "statements/2025/03/extras.csv");
    EXPECT_EQ(count("bank_transactions WHERE source_statement_id = " + std::to_string(doc_id) +
                    " AND bank_account_id = (SELECT id FROM bank_accounts WHERE iban = '" + kIng + "')"),
              3);
    // Imported rows start with an empty note and no category.
    EXPECT_EQ(count("bank_transactions WHERE notes = '' AND category_id IS NULL"), 3);
    EXPECT_EQ(query_one("SELECT COUNT(DISTINCT import_date) FROM bank_transactions"), "1") << "one stamp per import";
    // SQLite's || joins four columns into one string, so a single comparison checks the type, row
    // count, parser and document id together.
    EXPECT_EQ(query_one("SELECT document_type || '|' || transaction_count || '|' || parser_used || '|' || document_id "
                        "FROM bank_statement_imports"),
              "csv|3|ing_csv|" + std::to_string(doc_id));

    // The same file again: transactions doubled, still one record for the slot, same document.
    res = upload(kIng, "csv", "extras.csv", kMarch);
    ASSERT_EQ(res.status, 200) << res.body;
    // Re-uploading reuses the same documents row instead of adding a second one.
    EXPECT_EQ(res.json_body()["statement_id"], doc_id);
    // 6 = 3 + 3: the second upload inserts its three rows again.
    EXPECT_EQ(count("bank_transactions"), 6);
    EXPECT_EQ(count("bank_statement_imports"), 1);
    // The import record holds the latest batch's count, 3, not the cumulative 6.
    EXPECT_EQ(query_one("SELECT transaction_count FROM bank_statement_imports"), "3");
    // Each test ends by checking that the upload's temporary files were all removed.
    EXPECT_TRUE(leftover_temp_files().empty());
}

TEST_F(StatementUpload, RevolutAndMt940PlainAndZippedImport) {
    make_all_accounts();
    // Each case holds the account, the format as sent, the filename, the raw content, and the
    // expected parser, row count and month.
    const struct {
        const char* iban;
        const char* format;
        const char* filename;
        std::string content;
        const char* parser;
        int rows;
        const char* month;
    } cases[] = {
        {kRevolut, "csv", "revolut.csv",
         revolut_csv({{"2025-04-02 10:00:00", "-12.50", "Coffee"}, {"2025-04-03 11:00:00", "100", "Top up"}}),
         "revolut_csv", 2, "2025-04"},
        {kBt, "mt940", "extras.sta", mt940({{"250315", "D", "150,00", "Plata"}, {"250316", "C", "25,5", "Incasare"}}),
         "mt940", 2, "2025-03"},
        {kBt, "MT940", "extras.zip",
         zip_bytes({{"a.sta", mt940({{"250501", "D", "1,00", "A"}})}, {"b.940", mt940({{"250502", "C", "2,00", "B"}})}}),
         "mt940", 2, "2025-05"},
    };
    // The third case sends "MT940" as a zip with two entries. Both entries are parsed with mt940
    // and their rows are summed, 1 + 1 = 2. The month, 2025-05, comes from the first entry's date
    // 250501.
    for (const auto& c : cases) {
        auto res = upload(c.iban, c.format, c.filename, c.content);
        ASSERT_EQ(res.status, 200) << c.filename << ": " << res.body;
        const json body = res.json_body();
        EXPECT_EQ(body["parser_used"], c.parser) << c.filename;
        EXPECT_EQ(body["new_imported"], c.rows) << c.filename;
        EXPECT_EQ(body["month_year"], c.month) << c.filename;
        // Each case falls in a different month, so month_year alone picks that case's import
        // record. Its document_type must equal the format echoed in the answer.
        EXPECT_EQ(query_one(std::string("SELECT document_type || '|' || transaction_count FROM bank_statement_imports "
                                        "WHERE month_year = '") + c.month + "'"),
                  std::string(body["document_format"]) + "|" + std::to_string(c.rows));
    }
    // The revolut timestamp is stored whole, time of day included, as processing_date.
    EXPECT_EQ(query_one("SELECT processing_date FROM bank_transactions WHERE amount = -12.5"),
              "2025-04-02 10:00:00");
    EXPECT_TRUE(leftover_temp_files().empty());
}

TEST_F(StatementUpload, FailuresAnswerTheirDetailStoreNothingAndLeaveNoTemporaryFile) {
    make_all_accounts();
    // A single row in revolut layout, used below to show that a bank's parser detection does not
    // accept another layout.
    const std::string revolut = revolut_csv({{"2025-04-02 10:00:00", "-12.50", "Coffee"}});
    const struct {
        std::string query;
        const char* filename;
        std::string content;
        int status;
        std::string detail;
    } cases[] = {
        {std::string("bank_account_iban=") + kIng + "&document_format=csv", "extras.csv", "", 400, "Empty file"},
        {std::string("bank_account_iban=") + kIng + "&document_format=Docx", "a.docx", "x", 400,
         "Invalid document_format 'docx'. Valid values: ['csv', 'pdf', 'mt940', 'xml']"},
        {"bank_account_iban=RO00NOPE&document_format=csv", "extras.csv", kMarch, 404, "Bank account RO00NOPE not found"},
        {std::string("bank_account_iban=") + kBt + "&document_format=csv", "extras.csv", kMarch, 400,
         "Bank 'Banca Transilvania' does not accept csv documents. Accepted formats: ['mt940', 'pdf']"},
        {std::string("bank_account_iban=") + kIng + "&document_format=csv", "rev.csv", revolut, 400,
         "No parser found for rev.csv. Allowed parsers for this bank: ['ing_csv', 'ing_mobile_csv']."},
        {std::string("bank_account_iban=") + kIng + "&document_format=csv&parser_name=revolut_csv", "extras.csv",
         kMarch, 400, "File contains no transactions"},
        {std::string("bank_account_iban=") + kIng + "&document_format=csv&parser_name=nope", "extras.csv", kMarch, 400,
         "Parser 'nope' not found. Available: ['ing_csv', 'ing_mobile_csv', 'mt940', 'revolut_csv']"},
        {std::string("bank_account_iban=") + kIng + "&document_format=pdf", "extras.pdf", "%PDF-1.4", 400,
         "month_year is required for non-transaction document formats"},
        {std::string("bank_account_iban=") + kLibra + "&document_format=pdf&month_year=2025-03", "extras.pdf",
         "%PDF-1.4", 400, "No parser found for extras.pdf."},
        {std::string("bank_account_iban=") + kIng + "&document_format=csv", "bad.csv",
         ing_csv({{"01.03.2025", "1.234,56", "bad amount"}, {"01.03.2025", "abc", "bad amount"}}), 400,
         "File contains no transactions"},
        {std::string("bank_account_iban=") + kIng + "&document_format=pdf&month_year=1999-12", "old.pdf", "%PDF", 400,
         "Invalid month_year format: year must be between 2000 and 2100"},
        {std::string("bank_account_iban=") + kIng + "&document_format=csv", "old.csv",
         ing_csv({{"01.03.1999", "1,00", "too old"}}), 400,
         "Invalid month_year format: year must be between 2000 and 2100"},
    };
    // upload_raw takes the whole query string, so a case can omit month_year or add parser_name.
    // Between them the cases cover: an empty file; a format name lower-cased before it is echoed;
    // an unknown account (404); a bank's accepted formats; detection limited to the bank's
    // parsers; a forced parser that finds nothing; an unknown parser listing all four; pdf needing
    // month_year; and the 2000 to 2100 year range, checked both on a given month_year and on one
    // derived from rows. In bad.csv both amounts are refused, so no rows remain.
    for (const auto& c : cases) {
        auto res = upload_raw(c.query, c.filename, c.content);
        EXPECT_EQ(res.status, c.status) << c.query << " " << c.filename << ": " << res.body;
        EXPECT_EQ(res.json_body()["detail"], c.detail) << c.query << " " << c.filename;
    }
    // Every case failed, so all three tables must still be empty, documents included: a refused
    // upload leaves no stored document.
    EXPECT_EQ(count("bank_transactions"), 0);
    EXPECT_EQ(count("documents"), 0);
    EXPECT_EQ(count("bank_statement_imports"), 0);
    EXPECT_TRUE(leftover_temp_files().empty());
}

TEST_F(StatementUpload, ARequestWithoutFileOrFilenameIsRejected) {
    make_all_accounts();
    // An empty filename is refused with a plain detail string.
    auto res = upload(kIng, "csv", "", kMarch);
    EXPECT_EQ(res.status, 400) << res.body;
    EXPECT_EQ(res.json_body()["detail"], "No filename provided");
    res = server.request("POST", std::string("/api/statement-imports/upload?document_format=csv&bank_account_iban=") +
                                     kIng, "", "multipart/form-data; boundary=x");
    EXPECT_EQ(res.status, 400) << "an empty multipart body is malformed";
    // The form carries only an "other" part. Validation errors answer 422 with detail as a list of
    // objects whose loc names the missing input.
    res = server.request("POST", std::string("/api/statement-imports/upload?document_format=csv&bank_account_iban=") + kIng,
                         "--x\r\nContent-Disposition: form-data; name=\"other\"\r\n\r\n1\r\n--x--\r\n",
                         "multipart/form-data; boundary=x");
    EXPECT_EQ(res.status, 422) << "a form without a file part: " << res.body;
    EXPECT_EQ(res.json_body()["detail"][0]["loc"], (json{"body", "file"}));
    // Without bank_account_iban the query itself fails validation, and loc points at the query
    // parameter.
    res = upload_raw("document_format=csv", "extras.csv", kMarch);
    EXPECT_EQ(res.status, 422) << "bank_account_iban is required";
    EXPECT_EQ(res.json_body()["detail"][0]["loc"], (json{"query", "bank_account_iban"}));
}

TEST_F(StatementUpload, ADatabaseFailureMidBatchStoresNoTransactionAndAnswers500) {
    make_all_accounts();
    // The trigger aborts the insert of only one row, the one whose details are 'Incasare'. For the
    // count below to be zero, any rows of the batch inserted before it must be undone too.
    exec_sql("CREATE TRIGGER fail_row BEFORE INSERT ON bank_transactions WHEN NEW.transaction_details = 'Incasare' "
             "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto res = upload(kIng, "csv", "extras.csv", kMarch);
    EXPECT_EQ(res.status, 500) << res.body;
    // rfind with position 0 checks only that the detail starts with the prefix; the database
    // message after it is not pinned.
    EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind("Internal server error: ", 0), 0u) << res.body;
    EXPECT_EQ(count("bank_transactions"), 0) << "no part of the batch stays";
    EXPECT_TRUE(leftover_temp_files().empty());
}

TEST_F(StatementUpload, ArchiveDocumentsAreStoredWithoutParsing) {
    make_all_accounts();
    // The trailing "&month_year=2025-03" is appended to the query; a pdf cannot be filed without
    // it, since there are no rows to derive the month from.
    auto res = upload(kIng, "pdf", "extras.pdf", "%PDF-1.4 not really", "&month_year=2025-03");
    ASSERT_EQ(res.status, 200) << res.body;
    const json body = res.json_body();
    // Comparing dumps checks the exact set of keys. An archive answer has document_id and filename
    // instead of statement_id and parse counts.
    EXPECT_EQ(body.dump(), json({{"document_id", body["document_id"]},
                                 {"document_format", "pdf"},
                                 {"bank_account_iban", kIng},
                                 {"month_year", "2025-03"},
                                 {"filename", "extras.pdf"}})
                               .dump());
    // In SQLite, NULL || text is NULL, so IFNULL turns the missing count and parser into the text
    // 'null' to keep the joined string readable.
    EXPECT_EQ(query_one("SELECT document_type || '|' || IFNULL(transaction_count, 'null') || '|' || "
                        "IFNULL(parser_used, 'null') FROM bank_statement_imports"),
              "pdf|null|null");
    EXPECT_EQ(count("bank_transactions"), 0);

    // An xml document under the kRevolut account is also stored as an archive.
    res = upload(kRevolut, "xml", "extras.xml", "<x/>", "&month_year=2025-03");
    EXPECT_EQ(res.status, 200) << res.body;
}

TEST_F(StatementUpload, ImportEndpointReadsAStoredStatement) {
    make_all_accounts();
    // Id 999 was never stored, so the lookup fails with 404 before any parsing.
    auto res = server.post("/api/transactions/import", json{{"statement_document_id", 999}});
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Document '999' not found");

    // The csv content is uploaded with format "pdf" and month_year, so it is stored unparsed. The
    // import endpoint still detects ing_csv for it afterwards.
    const long long doc_id = upload(kIng, "pdf", "extras.csv", kMarch, "&month_year=2025-03").json_body()["document_id"];
    res = server.post("/api/transactions/import", json{{"statement_document_id", doc_id}});
    ASSERT_EQ(res.status, 200) << res.body;
    // The whole body is compared as text, fixing key order. bank_account_iban is null because none
    // was given in the request.
    EXPECT_EQ(res.body, R"({"total_parsed":3,"new_imported":3,"duplicates_skipped":0,"statement_id":)" +
                            std::to_string(doc_id) +
                            R"(,"statement_filename":"extras.csv","parser_used":"ing_csv","bank_account_iban":null})");
    // Without an IBAN the imported rows have no bank account.
    EXPECT_EQ(count("bank_transactions WHERE bank_account_id IS NULL"), 3);
    EXPECT_EQ(count("bank_statement_imports WHERE document_type = 'csv'"), 0) << "no IBAN, no import record";

    // Given the IBAN, the same document is parsed again and now yields a csv import record.
    res = server.post("/api/transactions/import",
                      json{{"statement_document_id", doc_id}, {"bank_account_iban", kIng}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(query_one("SELECT transaction_count || '|' || parser_used FROM bank_statement_imports "
                        "WHERE document_type = 'csv'"),
              "3|ing_csv");

    // The import endpoint's detail says "Available parsers:" where the upload endpoint says
    // "Available:".
    const struct {
        json body;
        int status;
        std::string detail;
    } failures[] = {
        {{{"statement_document_id", doc_id}, {"parser_name", "nope"}}, 400,
         "Parser 'nope' not found. Available parsers: ['ing_csv', 'ing_mobile_csv', 'mt940', 'revolut_csv']"},
    };
    for (const auto& f : failures) {
        res = server.post("/api/transactions/import", f.body);
        EXPECT_EQ(res.status, f.status) << res.body;
        EXPECT_EQ(res.json_body()["detail"], f.detail);
    }
    // Real pdf content that no parser recognises answers 400 when no parser is forced.
    const long long pdf_id = upload(kIng, "pdf", "real.pdf", "%PDF-1.4", "&month_year=2025-03").json_body()["document_id"];
    res = server.post("/api/transactions/import", json{{"statement_document_id", pdf_id}});
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"],
              "No parser found for statement real.pdf. Available parsers: ['ing_csv', 'ing_mobile_csv', 'mt940', "
              "'revolut_csv']");
    // A forced parser that finds nothing stores nothing.
    res = server.post("/api/transactions/import", json{{"statement_document_id", pdf_id}, {"parser_name", "mt940"}});
    EXPECT_EQ(res.status, 200) << res.body;
    // The forced mt940 parser reports zero rows and still answers 200.
    EXPECT_EQ(res.json_body()["total_parsed"], 0);

    // A statement whose file went missing.
    std::filesystem::remove(database_path().parent_path() / "statements/2025/03/real.pdf");
    res = server.post("/api/transactions/import", json{{"statement_document_id", pdf_id}});
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Document 'statements/2025/03/real.pdf' not found");
    EXPECT_TRUE(leftover_temp_files().empty());
}

}  // namespace
