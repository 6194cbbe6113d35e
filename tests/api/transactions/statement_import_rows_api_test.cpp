// Imported rows are what the parser reads, field for field and hash for hash, and a stored
// statement that fails late in its file leaves none of its rows.
#include <cstdio>
#include <fstream>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/mt940/mt940_parser.h"
#include "api/transactions/statement_fixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Compares what imports store with what the parsers return for the same bytes.
class StatementImportRows : public StatementApi {
protected:
    // Every stored statement column, in import order, one line per row.
    std::string stored_rows() const {
        // Each row becomes one '|'-joined line, ordered by id, that is, by import order. Doubles
        // are printed at 17 significant digits so any rounding difference shows, and the last
        // field records the SQLite types of id, category_id and notes.
        return query_one(
        "SELECT group_concat(r, char(10)) FROM (SELECT transaction_hash || '|' || account_number || '|' || "
        "processing_date || '|' || printf('%.17g', amount) || '|' || currency || '|' || transaction_type || '|' || "
        "beneficiary_name || '|' || beneficiary_address || '|' || beneficiary_account || '|' || beneficiary_bank || "
        "'|' || counterpart_cui || '|' || transaction_details || '|' || printf('%.17g', intermediate_balance) || '|' "
        "|| typeof(id) || typeof(category_id) || typeof(notes) AS r FROM bank_transactions ORDER BY id)");
    }
};

// Builds the same lines from parsed transactions, so equal strings mean equal fields. The fixed
// suffix requires each stored row to have an integer id, a NULL category and text notes.
std::string parsed_rows(const std::vector<BankTransaction>& rows) {
    std::string out;
    char number[2][40];
    for (const auto& t : rows) {
        std::snprintf(number[0], sizeof number[0], "%.17g", t.amount);
        std::snprintf(number[1], sizeof number[1], "%.17g", t.intermediate_balance);
        if (!out.empty()) out += '\n';
        out += t.transaction_hash + '|' + t.account_number + '|' + t.processing_date + '|' + number[0] + '|' +
               t.currency + '|' + t.transaction_type + '|' + t.beneficiary_name + '|' + t.beneficiary_address + '|' +
               t.beneficiary_account + '|' + t.beneficiary_bank + '|' + t.counterpart_cui + '|' +
               t.transaction_details + '|' + number[1] + "|integernulltext";
    }
    return out;
}

std::vector<BankTransaction> parse_file(const std::filesystem::path& dir, const std::string& name,
                                        const std::string& content, const BankStatementParser& parser) {
    const auto path = dir / name;
    // Binary mode keeps CRLF bytes unchanged. The temporary stream is closed at the end of this
    // statement, before the parser reads the file.
    std::ofstream(path, std::ios::binary) << content;
    return parser.parse(path);
}

TEST_F(StatementImportRows, StoredRowsAreTheParsedRows) {
    make_all_accounts();
    // Blanks to trim, a quoted multi-line detail with a doubled quote, diacritics, a bad row.
    const std::string ing = ing_csv({{"05.03.2025", " -100,50 ", "\"Factura \"\"12\"\"\r\nplata\""},
                                     {"02.03.2025", "x", "dropped"},
                                     {"28.02.2025", "250", "Încasare ș ț"}});
    const std::string sta = quorvel::testing::mt940({{"250305", "D", "12,50", "Cafea"}, {"250306", "C", "1000,00", "Factura 7"}});

    auto res = upload(kIng, "csv", "extras.csv", ing);
    ASSERT_EQ(res.status, 200) << res.body;
    res = upload(kBt, "mt940", "extras.sta", sta);
    ASSERT_EQ(res.status, 200) << res.body;

    // The same text parsed directly: the row with amount 'x' is dropped, leaving 2 ING rows.
    auto expected = parse_file(tmp.path(), "extras.csv", ing, INGCSVParser());
    auto mt940_rows = parse_file(tmp.path(), "extras.sta", sta, MT940Parser());
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(mt940_rows.size(), 2u);
    // ING rows come first because that file was uploaded first, which matches the stored id order.
    expected.insert(expected.end(), mt940_rows.begin(), mt940_rows.end());
    EXPECT_EQ(stored_rows(), parsed_rows(expected));
}

TEST_F(StatementImportRows, AStoredStatementFailingAtItsEndStoresNoRow) {
    make_all_accounts();
    // Good rows first; the last opens a quote it never closes.
    const std::string broken = ing_csv({{"05.03.2025", "-1,00", "a"}, {"06.03.2025", "2,00", "b"}}) +
                               "RO49INGB0000999900000001;07.03.2025;3,00;RON;T;N;A;C;B;\"never closed;0\n";
    // Sent with the pdf format and a month, the file is stored as a document without being parsed.
    const long long doc_id =
        upload(kIng, "pdf", "broken.csv", broken, "&month_year=2025-03").json_body()["document_id"];
    // Importing that document parses it, and the unclosed quote fails the parse after the good
    // rows were already read.
    auto res = server.post("/api/transactions/import", json{{"statement_document_id", doc_id}, {"bank_account_iban", kIng}});
    EXPECT_EQ(res.status, 400) << res.body;
    // rfind at position 0 checks that the detail starts with this text.
    EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind(
                  "Failed to parse statement: Invalid ING CSV format: unexpected end of data", 0),
              0u)
        << res.body;
    // Neither of the two good rows may be stored, nor a CSV import record.
    EXPECT_EQ(count("bank_transactions"), 0);
    EXPECT_EQ(count("bank_statement_imports WHERE document_type = 'csv'"), 0);

    // Uploaded as a transaction source, it is refused before anything is filed.
    res = upload(kIng, "csv", "broken.csv", broken);
    EXPECT_EQ(res.status, 400) << res.body;
    EXPECT_EQ(count("bank_transactions"), 0);
    EXPECT_EQ(count("documents"), 1) << "only the archived copy";
    // The refused upload also leaves nothing in either temporary folder.
    EXPECT_TRUE(leftover_temp_files().empty());
}

}  // namespace
