/*
 * Tests the Revolut CSV parser on files built from its own kColumns list. header and row write
 * lines in that column order, so a test can drop or lower-case a column or append an extra
 * trailing one. The tests cover how a completed row maps onto transaction fields, which rows are
 * dropped, zero for absent number columns, a whole-file failure for a short record, and exact
 * header recognition.
 */
#include <gtest/gtest.h>

#include "adapters/processor/revolut/revolut_csv_parser.h"
#include "application/errors/errors.h"
#include "unit/processor/statement_fixture.h"

namespace quorvel {
namespace {

using testing::StatementFiles;

// Drops the column equal to drop, can lower-case every name, and appends extra as a last column
// when it is not empty.
std::string header(std::string_view drop = "", bool lower = false, std::string_view extra = "") {
    std::string line;
    for (auto column : RevolutCSVParser::kColumns) {
        if (column == drop) continue;
        if (!line.empty()) line += ',';
        std::string name(column);
        if (lower) {
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        line += name;
    }
    if (!extra.empty()) line += "," + std::string(extra);
    return line + "\n";
}

// One data row: the named columns take the given values, the others stay empty.
std::string row(std::initializer_list<std::pair<std::string_view, std::string>> values,
                std::string_view extra_value = "") {
    // Writes every kColumns column in order. A name not in kColumns is ignored, and a name given
    // twice puts both values into that column; extra_value becomes a trailing column.
    std::string line;
    bool first = true;
    for (auto column : RevolutCSVParser::kColumns) {
        if (!first) line += ',';
        first = false;
        for (const auto& [name, value] : values) {
            if (name == column) line += value;
        }
    }
    if (!extra_value.empty()) line += "," + std::string(extra_value);
    return line + "\n";
}

TEST(RevolutCSVParser, MapsCompletedRows) {
    StatementFiles files;
    const auto path = files.write(
        "revolut.csv",
        header("", false, "CUI Counterparty") +
            row({{"Date started (UTC)", "2025-01-04"},
                 {"Date completed (UTC)", "2025-01-05 10:00:00"},
                 {"Type", "CARD_PAYMENT"},
                 {"State", "COMPLETED"},
                 {"Description", "Coffee Shop"},
                 {"Reference", "Coffee"},
                 {"Payment currency", "EUR"},
                 {"Amount", "-12.00"},
                 {"Total amount", "-12.5"},
                 {"Balance", "987.5"},
                 {"Beneficiary IBAN", " LT12 "}},
                "RO77"));
    // The mapping: processing_date comes from Date completed, amount from Total amount (-12.5, not
    // Amount's -12.00), beneficiary_name from Description, transaction_details from Reference, and
    // intermediate_balance from Balance.
    const auto transactions = RevolutCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 1u);
    const auto& t = transactions[0];
    EXPECT_EQ(t.account_number, "");
    EXPECT_EQ(t.processing_date, "2025-01-05 10:00:00");
    EXPECT_DOUBLE_EQ(t.amount, -12.5);
    EXPECT_EQ(t.currency, "EUR");
    EXPECT_EQ(t.transaction_type, "CARD_PAYMENT");
    EXPECT_EQ(t.beneficiary_name, "Coffee Shop");
    EXPECT_EQ(t.beneficiary_address, "");
    // The IBAN is trimmed of surrounding blanks.
    EXPECT_EQ(t.beneficiary_account, "LT12");
    EXPECT_EQ(t.beneficiary_bank, "");
    EXPECT_EQ(t.transaction_details, "Coffee");
    EXPECT_DOUBLE_EQ(t.intermediate_balance, 987.5);
    // Taken from the appended CUI Counterparty column, which is outside kColumns.
    EXPECT_EQ(t.counterpart_cui, "RO77");
    // No account number: the hash depends on date, amount and reference only.
    EXPECT_EQ(t.transaction_hash, "a599a3761b0ed78726831589f846ad20c9a7398d63c2f92a973b57b6aa9a4aec");
}

// Only the last row survives: an empty Total amount, a comma decimal or an unreadable Balance
// drops its row, and the REVERTED state does not.
TEST(RevolutCSVParser, SkipsPendingRowsAndDropsUnreadableAmounts) {
    StatementFiles files;
    const auto path = files.write(
        "revolut.csv",
        header() + row({{"Date completed (UTC)", ""}, {"State", "PENDING"}, {"Total amount", "-3"}}) +
            row({{"Date completed (UTC)", "2025-01-06"}, {"Total amount", ""}, {"Balance", "1"}}) +
            row({{"Date completed (UTC)", "2025-01-07"}, {"Total amount", "\"-12,5\""}, {"Balance", "1"}}) +
            row({{"Date completed (UTC)", "2025-01-08"}, {"Total amount", "-1"}, {"Balance", "x"}}) +
            row({{"Date completed (UTC)", "2025-01-09"}, {"Total amount", "7"}, {"Balance", "8"},
                 {"State", "REVERTED"}}));
    const auto transactions = RevolutCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].processing_date, "2025-01-09");
    EXPECT_DOUBLE_EQ(transactions[0].amount, 7.0);
}

// When the number columns are absent from the header, amount and balance read as 0. An empty value
// in a present column instead drops the row.
TEST(RevolutCSVParser, MissingNumberColumnsReadAsZero) {
    StatementFiles files;
    const auto path = files.write("r.csv", "Date completed (UTC),Reference\n2025-02-01,x\n");
    const auto transactions = RevolutCSVParser().parse(path);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_DOUBLE_EQ(transactions[0].amount, 0.0);
    EXPECT_DOUBLE_EQ(transactions[0].intermediate_balance, 0.0);
}

TEST(RevolutCSVParser, FailsTheWholeFileForAShortRecord) {
    StatementFiles files;
    const auto path = files.write("r.csv", header() + "2025-01-01,2025-01-02\n");
    try {
        RevolutCSVParser().parse(path);
        FAIL() << "expected InvalidValueError";
    } catch (const InvalidValueError& e) {
        // rfind with position 0 checks that the message starts with the text; records are counted
        // from 0 after the header.
        EXPECT_EQ(std::string(e.what()).rfind("Invalid Revolut CSV format: row 0 has 2 fields", 0), 0u) << e.what();
    }
}

// The extension matches in any case but must be .csv, every column must be present with its exact
// case, a leading byte order mark is allowed, and an invalid UTF-8 byte is not.
TEST(RevolutCSVParser, RecognisesOnlyTheFullHeader) {
    StatementFiles files;
    const struct {
        const char* file;
        std::string content;
        bool recognised;
    } cases[] = {
        {"r.csv", header(), true},
        {"R.CSV", header(), true},
        {"r.txt", header(), false},
        {"no-spend-program.csv", header("Spend program"), false},
        {"lower.csv", header("", true), false},
        {"with-bom.csv", "\xEF\xBB\xBF" + header(), true},
        {"bad-utf8.csv", "\xff" + header(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RevolutCSVParser().can_parse(files.write(c.file, c.content)), c.recognised) << c.file;
    }
}

}  // namespace
}  // namespace quorvel
