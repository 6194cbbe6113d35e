/*
 * Tests the ING statement readers: the date, amount and balance converters, the business CSV
 * parser INGCSVParser and the mobile one, INGMobileCSVParser. Each parser test writes a file
 * through StatementFiles and parses it by path, so file reading, UTF-8 checking, CSV splitting and
 * header lookup all run together. The expectations separate two kinds of failure. A bad value in
 * one row drops only that row, while text that cannot be read as CSV fails the whole file with an
 * InvalidValueError naming the format. can_parse is checked against the file extension and the
 * first header line.
 */
#include <gtest/gtest.h>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/ing/ing_fields.h"
#include "adapters/processor/ing/ing_mobile_csv_parser.h"
#include "adapters/processor/text/statement_text.h"
#include "application/errors/errors.h"
#include "unit/processor/statement_fixture.h"

namespace quorvel {
namespace {

using testing::StatementFiles;

// Column names are matched exactly, so the trailing blank in 'tip tranzactie ' is part of the name
// the parser looks up.
const std::string kIngHeader =
    "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
    "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
    "detalii tranzactie;sold intermediar;CUI Contrapartida\n";

// The mobile export uses English names and has 'Initial balance' and 'End balance' columns that
// the business header lacks.
const std::string kMobileHeader =
    "account number;book date;amount;currency;transaction type;counterparty's name;counterparty's address;"
    "counterparty's account;counterparty's bank;transaction details;balance after transaction;"
    "Initial balance;End balance;CUI Counterparty\n";

// Returns the message of the RowError a call throws, or '<no error>' if it returns normally, so
// cases can compare messages with EXPECT_EQ. Any other exception type escapes and fails the test.
std::string row_error(const std::function<void()>& call) {
    try {
        call();
    } catch (const statement_text::RowError& e) {
        return e.what();
    }
    return "<no error>";
}

// Day and month may have one digit, and blanks or a plus sign around the numbers are accepted. The
// day is only checked to lie in 1..31, so 31.02.2025 passes through as 2025-02-31 with no calendar
// check; the years accepted run from 1900 to 2100.
TEST(IngDate, ConvertsDayMonthYear) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"27.10.2025", "2025-10-27"}, {"1.2.2025", "2025-02-01"},  {"31.02.2025", "2025-02-31"},
        {" 5 . 3 . 2025 ", "2025-03-05"}, {"+5.03.2025", "2025-03-05"}, {"01.01.1900", "1900-01-01"},
        {"31.12.2100", "2100-12-31"},
    };
    for (const auto& c : cases) EXPECT_EQ(ing::convert_date(c.in), c.out) << c.in;
}

// A wrong number of parts fails before any number is read. After that, each part is read as a
// whole number and checked in the order day, month, year, so 32.01.2025 reports the day. A value
// too large for an integer still reports its own text, and an empty part is reported as not a
// whole number.
TEST(IngDate, NamesWhatIsWrong) {
    const struct {
        const char* in;
        const char* message;
    } cases[] = {
        {"", "Date string is empty"},
        {"2025-10-27", "Invalid date format '2025-10-27': Expected DD.MM.YYYY format, got: 2025-10-27"},
        {"27.10", "Invalid date format '27.10': Expected DD.MM.YYYY format, got: 27.10"},
        {"1.2.3.4", "Invalid date format '1.2.3.4': Expected DD.MM.YYYY format, got: 1.2.3.4"},
        {"32.01.2025", "Invalid date format '32.01.2025': Invalid day: 32"},
        {"00.01.2025", "Invalid date format '00.01.2025': Invalid day: 0"},
        {"10.13.2025", "Invalid date format '10.13.2025': Invalid month: 13"},
        {"10.12.1899", "Invalid date format '10.12.1899': Invalid year: 1899"},
        {"10.12.2101", "Invalid date format '10.12.2101': Invalid year: 2101"},
        {"-1.12.2025", "Invalid date format '-1.12.2025': Invalid day: -1"},
        {"99999999999999999999.1.2025",
         "Invalid date format '99999999999999999999.1.2025': Invalid day: 99999999999999999999"},
        {"aa.10.2025", "Invalid date format 'aa.10.2025': Not a whole number: 'aa'"},
        {"..", "Invalid date format '..': Not a whole number: ''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(row_error([&] { ing::convert_date(c.in); }), c.message) << c.in;
    }
}

// Commas become decimal points before the number is read, so '-1234,56' reads as -1234.56, while
// '1.234,56' turns into '1.234.56' and is rejected. An empty or blank amount reads as 0.
TEST(IngAmount, ReplacesCommasAndReadsDecimals) {
    const struct {
        const char* in;
        double value;
    } cases[] = {
        {"-1234,56", -1234.56}, {"1234.56", 1234.56}, {"", 0.0},     {"  ", 0.0},        {" 12,5 ", 12.5},
        {"+3", 3.0},            {"1e3", 1000.0},      {"-0,01", -0.01}, {".5", 0.5},     {"7.", 7.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ing::parse_amount(c.in), c.value) << c.in;

    // Infinity, NaN, an exponent that overflows, hexadecimal and doubled signs are all refused,
    // and the message quotes the input as given.
    for (const char* bad : {"1.234,56", "abc", "12 34", "inf", "nan", "1e999", "--1", "0x10", "1,2,3"}) {
        EXPECT_EQ(row_error([&] { ing::parse_amount(bad); }), std::string("Invalid amount value: ") + bad) << bad;
    }
    // parse_balance does not throw for these inputs: text that is not a number gives 0 instead of
    // dropping the row.
    EXPECT_DOUBLE_EQ(ing::parse_balance("not a number"), 0.0);
    EXPECT_DOUBLE_EQ(ing::parse_balance("1500,25"), 1500.25);
}

// The details field is quoted and holds a line feed, and the type and CUI carry blanks that come
// out trimmed. The record ends in CRLF, and the transaction hash is 64 characters long.
TEST(INGCSVParser, ReadsEveryColumnOfABusinessExport) {
    StatementFiles files;
    const auto path = files.write(
        "extras.csv", kIngHeader +
                          "RO49INGB0000999900000001;27.10.2025;-1234,56;RON;Plata debit ;Furnizor SRL;"
                          "Str. Lunga 1;RO02BTRL0000000000000002;Banca Transilvania;\"Factura 12\nplata\";"
                          "8765,44; RO123 \r\n");
    const auto transactions = INGCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 1u);
    const auto& t = transactions[0];
    EXPECT_EQ(t.account_number, "RO49INGB0000999900000001");
    EXPECT_EQ(t.processing_date, "2025-10-27");
    EXPECT_DOUBLE_EQ(t.amount, -1234.56);
    EXPECT_EQ(t.currency, "RON");
    EXPECT_EQ(t.transaction_type, "Plata debit");
    EXPECT_EQ(t.beneficiary_name, "Furnizor SRL");
    EXPECT_EQ(t.beneficiary_address, "Str. Lunga 1");
    EXPECT_EQ(t.beneficiary_account, "RO02BTRL0000000000000002");
    EXPECT_EQ(t.beneficiary_bank, "Banca Transilvania");
    EXPECT_EQ(t.transaction_details, "Factura 12\nplata");
    EXPECT_DOUBLE_EQ(t.intermediate_balance, 8765.44);
    EXPECT_EQ(t.counterpart_cui, "RO123");
    EXPECT_EQ(t.transaction_hash.size(), 64u);
}

// The first three rows fail on their amount or date and are dropped. In the fourth, the empty
// amount reads as 0 and the balance 'n/a' also reads as 0, so that row is kept alongside the good
// one.
TEST(INGCSVParser, DropsBadRowsAndKeepsTheRest) {
    StatementFiles files;
    const auto path = files.write("extras.csv", kIngHeader +
                                                    "A;01.03.2025;1.234,56;RON;;;;;;bad amount;0;\n"
                                                    "A;2025-03-02;10;RON;;;;;;bad date;0;\n"
                                                    "A;;10;RON;;;;;;no date;0;\n"
                                                    "A;03.03.2025;;RON;;;;;;empty amount;n/a;\n"
                                                    "A;04.03.2025;-5,5;RON;;;;;;good;12;\n");
    const auto transactions = INGCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[0].transaction_details, "empty amount");
    EXPECT_DOUBLE_EQ(transactions[0].amount, 0.0);
    EXPECT_DOUBLE_EQ(transactions[0].intermediate_balance, 0.0);  // invalid balance keeps the row
    EXPECT_EQ(transactions[1].processing_date, "2025-03-04");
    EXPECT_DOUBLE_EQ(transactions[1].amount, -5.5);
}

TEST(INGCSVParser, ReadsMissingColumnsAsEmptyOrZero) {
    StatementFiles files;
    // Without the trailing blank the type column is a different name.
    const auto path = files.write("extras.csv", "numar cont;data procesarii;tip tranzactie\nA;01.03.2025;Plata\n");
    // Only the account and date columns match. Amount, type and CUI are absent from this header
    // and come out as 0 or empty, without failing the row.
    const auto transactions = INGCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].transaction_type, "");
    EXPECT_DOUBLE_EQ(transactions[0].amount, 0.0);
    EXPECT_EQ(transactions[0].counterpart_cui, "");
}

// can_parse accepts this header, yet parse finds no 'data procesarii' column because the mark is
// kept in front of it. Every row therefore lacks a date and is dropped.
TEST(INGCSVParser, AByteOrderMarkHidesTheFirstColumn) {
    StatementFiles files;
    const auto path = files.write(
        "extras.csv", "\xEF\xBB\xBF" "data procesarii;numar cont;suma;sold intermediar\n01.03.2025;A;1;2\n");
    EXPECT_TRUE(INGCSVParser().can_parse(path));
    EXPECT_TRUE(INGCSVParser().parse(path).empty());
}

// These failures are not per row: invalid UTF-8, an unclosed quote or a record too short for a
// column the parser reads each abort the parse with an InvalidValueError prefixed by the format
// name. Only prefixes are compared, because a position or offset follows.
TEST(INGCSVParser, FailsTheWholeFileForUnreadableText) {
    StatementFiles files;
    const struct {
        const char* name;
        std::string body;
        std::string message;
    } cases[] = {
        {"invalid UTF-8", kIngHeader + "A;01.03.2025;1;RON;;\xff;;;;x;0;\n",
         "Invalid ING CSV format: invalid UTF-8 byte 0xff at position "},
        {"open quote", kIngHeader + "A;01.03.2025;1;RON;;\"never closed;;;;x;0;\n",
         "Invalid ING CSV format: unexpected end of data"},
        {"short record", kIngHeader + "A;01.03.2025\n",
         "Invalid ING CSV format: row 2 has 2 fields but the header has 12; column 'suma' has no value"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same bad.csv before parsing it.
        const auto path = files.write("bad.csv", c.body);
        try {
            INGCSVParser().parse(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InvalidValueError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.name;
        }
    }
}

// A missing path and a directory both raise FileReadError, not a format error.
TEST(INGCSVParser, ReportsAFileItCannotRead) {
    StatementFiles files;
    const auto missing = files.dir() / "missing.csv";
    try {
        INGCSVParser().parse(missing);
        FAIL() << "expected FileReadError";
    } catch (const FileReadError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file: " + missing.string());
    }
    EXPECT_THROW(INGCSVParser().parse(files.dir()), FileReadError);
}

// The business dialect needs a .csv extension in any letter case and its key column names on the
// first line in any case. Each header is recognised only by its own parser. A header on the second
// line, invalid UTF-8 in the first line, an empty file or a missing extension are rejected by both
// parsers.
TEST(IngCanParse, RecognisesEachDialectByNameAndHeader) {
    StatementFiles files;
    const struct {
        const char* file;
        std::string content;
        bool business;
        bool mobile;
    } cases[] = {
        {"a.csv", kIngHeader, true, false},
        {"upper.CSV", kIngHeader, true, false},
        {"a.txt", kIngHeader, false, false},
        {"lower.csv", "NUMAR CONT;SOLD INTERMEDIAR;DATA PROCESARII\n", true, false},
        {"m.csv", kMobileHeader, false, true},
        {"m.Csv", kMobileHeader, false, true},
        {"second-line.csv", "title\n" + kIngHeader, false, false},
        {"bad-utf8.csv", "numar cont;sold intermediar;data procesarii;\xc3\x28\n", false, false},
        {"empty.csv", "", false, false},
        {"no-extension", kIngHeader, false, false},
    };
    for (const auto& c : cases) {
        const auto path = files.write(c.file, c.content);
        EXPECT_EQ(INGCSVParser().can_parse(path), c.business) << c.file;
        EXPECT_EQ(INGMobileCSVParser().can_parse(path), c.mobile) << c.file;
    }
    // A missing file gives false rather than an exception.
    EXPECT_FALSE(INGCSVParser().can_parse(files.dir() / "missing.csv"));
}

// Rows with an empty book date are skipped: the leading and trailing summary rows, which carry
// only balances, and the pending row. The row with amount 'x' is dropped as a bad row, which
// leaves one transaction.
TEST(INGMobileCSVParser, SkipsSummaryRowsAndRowsWithoutABookDate) {
    StatementFiles files;
    const auto path = files.write(
        "mobile.csv", kMobileHeader +
                          ";;;;;;;;;;;1000,00;;\n"
                          "RO49INGB01;27.10.2025;-50,25;RON;Card;Shop;Addr;RO02;Bank;Coffee;949,75;;;RO9\n"
                          "RO49INGB01;;-1;RON;Card;Shop;;;;pending;;;;\n"
                          "RO49INGB01;28.10.2025;x;RON;Card;Shop;;;;bad amount;;;;\n"
                          ";;;;;;;;;;;;949,75;\n");
    const auto transactions = INGMobileCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 1u);
    const auto& t = transactions[0];
    EXPECT_EQ(t.account_number, "RO49INGB01");
    EXPECT_EQ(t.processing_date, "2025-10-27");
    EXPECT_DOUBLE_EQ(t.amount, -50.25);
    EXPECT_EQ(t.transaction_type, "Card");
    EXPECT_EQ(t.beneficiary_name, "Shop");
    EXPECT_EQ(t.beneficiary_address, "Addr");
    EXPECT_EQ(t.beneficiary_account, "RO02");
    EXPECT_EQ(t.beneficiary_bank, "Bank");
    EXPECT_EQ(t.transaction_details, "Coffee");
    EXPECT_DOUBLE_EQ(t.intermediate_balance, 949.75);
    EXPECT_EQ(t.counterpart_cui, "RO9");
}

// File-level errors start with the mobile format name, which rfind at position 0 checks.
TEST(INGMobileCSVParser, NamesItsOwnFormatInFileErrors) {
    StatementFiles files;
    const auto path = files.write("m.csv", kMobileHeader + "A;\"open\n");
    try {
        INGMobileCSVParser().parse(path);
        FAIL() << "expected InvalidValueError";
    } catch (const InvalidValueError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Invalid ING Mobile CSV format: ", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace quorvel
