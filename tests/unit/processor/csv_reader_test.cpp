/*
 * Checks how CsvReader splits text into records and fields, and how CsvRow looks up fields by
 * header name, using tables of cases compared against expected record lists. read_all calls next
 * until it returns false, so each case shows the whole output, including that blank lines and an
 * empty text give no records. The row tests build a CsvHeader and a field vector directly, so no
 * reader is involved there.
 */
#include <gtest/gtest.h>

#include "adapters/processor/csv/csv_reader.h"

namespace quorvel {
namespace {

using Records = std::vector<std::vector<std::string>>;

// push_back copies the fields vector, so later calls to next cannot change records already stored.
Records read_all(std::string_view text, char delimiter) {
    CsvReader reader(text, delimiter);
    Records records;
    std::vector<std::string> fields;
    while (reader.next(fields)) records.push_back(fields);
    return records;
}

TEST(CsvReader, SplitsRecordsAndFields) {
    const struct {
        const char* name;
        std::string text;
        char delimiter;
        Records expected;
    } cases[] = {
        {"semicolons", "a;b;c\n1;2;3\n", ';', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"commas", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
        {"other delimiter is text", "a,b;c\n", ';', {{"a,b", "c"}}},
        {"CRLF endings", "a;b\r\n1;2\r\n", ';', {{"a", "b"}, {"1", "2"}}},
        {"lone CR endings", "a;b\r1;2\r", ';', {{"a", "b"}, {"1", "2"}}},
        {"last line without a break", "a;b\n1;2", ';', {{"a", "b"}, {"1", "2"}}},
        {"blank trailing lines", "a;b\n1;2\n\n\r\n  \n", ';', {{"a", "b"}, {"1", "2"}}},
        {"blank line inside", "a;b\n\n1;2\n", ';', {{"a", "b"}, {"1", "2"}}},
        {"empty fields", ";;\n", ';', {{"", "", ""}}},
        {"quoted delimiter", "\"x;y\";z\n", ';', {{"x;y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\";z\n", ';', {{"say \"hi\"", "z"}}},
        {"quoted line feed kept", "\"one\ntwo\";z\n", ';', {{"one\ntwo", "z"}}},
        {"quoted CRLF becomes LF", "\"one\r\ntwo\";z\r\n", ';', {{"one\ntwo", "z"}}},
        {"quoted CR becomes LF", "\"one\rtwo\";z\n", ';', {{"one\ntwo", "z"}}},
        {"quote inside plain field is text", "ab\"c;d\n", ';', {{"ab\"c", "d"}}},
        {"text after closing quote kept", "\"ab\"cd;e\n", ';', {{"abcd", "e"}}},
        {"empty quoted field", "\"\";x\n", ';', {{"", "x"}}},
        {"byte-order mark kept", "\xEF\xBB\xBFname;x\n", ';', {{"\xEF\xBB\xBFname", "x"}}},
        {"blanks around fields kept", " a ; b \n", ';', {{" a ", " b "}}},
        {"empty text", "", ';', {}},
    };
    // The case name is added to the failure message so a mismatch points at its row in the table.
    for (const auto& c : cases) {
        EXPECT_EQ(read_all(c.text, c.delimiter), c.expected) << c.name;
    }
}

// The first record reads normally; only the second call reaches the quote that runs to the end of
// the text, and that call throws.
TEST(CsvReader, RejectsAQuotedFieldLeftOpen) {
    CsvReader reader("a;b\n\"never closed;x\n1;2\n", ';');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_THROW(reader.next(fields), CsvFormatError);
}

TEST(CsvRow, ReadsColumnsByExactHeaderName) {
    // The header has a trailing blank in 'tip tranzactie ' and repeats 'suma', so the lookups show
    // that names match exactly, with no trimming or case folding.
    const CsvHeader header({"numar cont", "suma", "tip tranzactie ", "suma"});
    const std::vector<std::string> fields = {"RO01", "10", "Plata", "20"};
    // The third argument is the row number that error messages report, as the short-record test
    // shows with 5.
    const CsvRow row(header, fields, 2);
    EXPECT_EQ(row.get("numar cont"), "RO01");
    EXPECT_EQ(row.get("tip tranzactie "), "Plata");
    EXPECT_EQ(row.get("tip tranzactie"), std::nullopt);
    EXPECT_EQ(row.get("Numar cont"), std::nullopt);
    EXPECT_EQ(row.get("suma"), "20");  // a repeated name means its last column
    EXPECT_EQ(row.get_or("valuta", "0"), "0");
}

// A record with fewer fields than the header still answers for columns within its length and for
// names not in the header. Only a header column past its end throws, and the message names the
// row, both counts and the column.
TEST(CsvRow, AShortRecordFailsOnlyForColumnsItCannotReach) {
    const CsvHeader header({"a", "b", "c"});
    const std::vector<std::string> fields = {"1"};
    const CsvRow row(header, fields, 5);
    EXPECT_EQ(row.get("a"), "1");
    EXPECT_EQ(row.get("missing"), std::nullopt);
    try {
        row.get("c");
        FAIL() << "expected CsvFormatError";
    } catch (const CsvFormatError& e) {
        EXPECT_STREQ(e.what(), "row 5 has 1 fields but the header has 3; column 'c' has no value");
    }
}

}  // namespace
}  // namespace quorvel
