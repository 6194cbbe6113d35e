/*
 * Pins the MT940 tag readers. parse_statement_line splits a :61: body into value and entry dates,
 * debit/credit mark, funds code, signed amount, type code and references. parse_balance reads a
 * balance body of mark, date, currency and amount. parse walks whole text: it attaches
 * continuation lines and :86: details to the preceding :61:, gives each line the currency of its
 * own statement and keeps the last :62F:. Malformed bodies throw Mt940FormatError, and parse puts
 * the source line number in front of the message.
 */
#include <gtest/gtest.h>

#include "adapters/processor/mt940/mt940_tag_parser.h"

namespace quorvel::mt940 {
namespace {

TEST(Mt940StatementLine, ReadsEverySubField) {
    // The amount's sign follows the mark: D, RC and ED give a negative amount, C, RD and EC a
    // positive one. A letter straight after the mark is the funds code, as N in CN0,01 or R in
    // DR800,.
    const struct {
        const char* content;
        const char* date;
        // Empty when only the six-digit value date is present. Four more digits give entry month
        // and day; in 1412310102 the entry month 01 is below the value month 12, so the entry date
        // is 2015-01-02.
        std::optional<std::string> entry_date;
        const char* mark;
        const char* funds;
        // Leading zeros, a missing fraction and either separator are all accepted: 000000001213,28
        // reads 1213.28, 800, reads 800, C500 reads 500 and 1.5 reads 1.5.
        double amount;
        const char* id;
        // Ends at // when a bank reference follows. In the one row without //, the reference takes
        // 16 characters, 0121470966 and six blanks, with the blanks trimmed and the rest read as
        // extra details.
        const char* customer_reference;
        const char* bank_reference;
        const char* extra;
    } cases[] = {
        {"250315D150,00NTRFNONREF", "2025-03-15", std::nullopt, "D", "", -150.0, "NTRF", "NONREF", "", ""},
        {"2503150317C1500,5NMSCREF1//BANK2", "2025-03-15", "2025-03-17", "C", "", 1500.5, "NMSC", "REF1",
         "BANK2", ""},
        {"1701190119CN0,01NTRFNONREF//MB170119012058", "2017-01-19", "2017-01-19", "C", "N", 0.01, "NTRF",
         "NONREF", "MB170119012058", ""},
        {"0211011102DR800,NSTONONREF//55555", "2002-11-01", "2002-11-02", "D", "R", -800.0, "NSTO", "NONREF",
         "55555", ""},
        {"250101RC20,NTRFX", "2025-01-01", std::nullopt, "RC", "", -20.0, "NTRF", "X", "", ""},
        {"250101RD20,NTRFX", "2025-01-01", std::nullopt, "RD", "", 20.0, "NTRF", "X", "", ""},
        {"250101ED1,NTRFX", "2025-01-01", std::nullopt, "ED", "", -1.0, "NTRF", "X", "", ""},
        {"250101EC1,NTRFX", "2025-01-01", std::nullopt, "EC", "", 1.0, "NTRF", "X", "", ""},
        {"1407290729C500NTRF29-07-2014 10:05//B4G29PGDCK1QFV3E", "2014-07-29", "2014-07-29", "C", "", 500.0,
         "NTRF", "29-07-2014 10:05", "B4G29PGDCK1QFV3E", ""},
        {"110527D000000001213,28N0440121470966      W.P. Jansen", "2011-05-27", std::nullopt, "D", "", -1213.28,
         "N044", "0121470966", "", "W.P. Jansen"},
        {"1412311231D1,N192NONREF", "2014-12-31", "2014-12-31", "D", "", -1.0, "N192", "NONREF", "", ""},
        // Entry date booked in the next year.
        {"1412310102D1,NTRFX", "2014-12-31", "2015-01-02", "D", "", -1.0, "NTRF", "X", "", ""},
        {"991231C1.5NTRFX", "1999-12-31", std::nullopt, "C", "", 1.5, "NTRF", "X", "", ""},
    };
    // Two-digit years split by century: 99 reads as 1999, while 25, 17, 14 and 02 read as years of
    // the 2000s. Each expectation streams the row's content so a failure names its case.
    for (const auto& c : cases) {
        const StatementLine line = parse_statement_line(c.content);
        EXPECT_EQ(line.date.iso(), c.date) << c.content;
        // Compared as optional strings so that a missing entry date never matches a present one.
        EXPECT_EQ(line.entry_date ? std::optional(line.entry_date->iso()) : std::nullopt, c.entry_date) << c.content;
        EXPECT_EQ(line.debit_credit_mark, c.mark) << c.content;
        EXPECT_EQ(line.funds_code, c.funds) << c.content;
        EXPECT_DOUBLE_EQ(line.amount.amount, c.amount) << c.content;
        EXPECT_EQ(line.id, c.id) << c.content;
        EXPECT_EQ(line.customer_reference, c.customer_reference) << c.content;
        EXPECT_EQ(line.bank_reference, c.bank_reference) << c.content;
        EXPECT_EQ(line.extra_details, c.extra) << c.content;
    }
}

// Empty and four-character bodies, month 13, 30 February, mark X, no digits before the comma, no
// amount at all, nothing after the amount, a two-letter type code and digits where the type code
// should start.
TEST(Mt940StatementLine, RejectsBrokenLines) {
    for (const char* content : {"", "2503", "251315D1,NTRF", "250230D1,NTRF", "250315X1,NTRF", "250315D,NTRF",
                                "250315DNTRF", "250315D1,", "250315D1,NT", "250315D1,1234"}) {
        EXPECT_THROW(parse_statement_line(content), Mt940FormatError) << content;
    }
}

// A balance body is mark, six-digit date, three-letter currency and amount; a D mark makes the
// amount negative and 0, reads as zero.
TEST(Mt940Balance, ReadsSignDateCurrencyAndAmount) {
    const Balance credit = parse_balance("C131017DEM84437,04");
    EXPECT_EQ(credit.date.iso(), "2013-10-17");
    EXPECT_EQ(credit.amount.currency, "DEM");
    EXPECT_DOUBLE_EQ(credit.amount.amount, 84437.04);
    EXPECT_DOUBLE_EQ(parse_balance("D140829EUR000000000147,64").amount.amount, -147.64);
    EXPECT_DOUBLE_EQ(parse_balance("C140507EUR0,").amount.amount, 0.0);
    // Empty, unknown mark X, a four-digit date, a two-letter currency, no amount, and junk after
    // the amount.
    for (const char* bad : {"", "X131017DEM1,", "C1310DEM1,", "C131017DE1,", "C131017DEM", "C131017DEM1,0x"}) {
        EXPECT_THROW(parse_balance(bad), Mt940FormatError) << bad;
    }
}

// Two statements in CRLF-ended blocks, one in RON and one in EUR, check that details attach to the
// right line and currency does not carry over.
TEST(Mt940Parse, AttachesDetailsAndTakesCurrencyFromEachStatement) {
    const std::string text =
        "{1:F01BANKROBUXXXX0000000000}{2:O940}{4:\r\n"
        ":20:STMT1\r\n"
        ":25:RO49BTRL0000000000000001\r\n"
        ":28C:1/1\r\n"
        ":60F:C250301RON1000,00\r\n"
        ":61:250315D150,00NTRFNONREF//B1\r\n"
        "SUPPLEMENTARY\r\n"
        ":86:Plata factura\r\n"
        "  continuata\r\n"
        "\r\n"
        ":86:a doua parte\r\n"
        ":61:250316C50,NMSCNONREF\r\n"
        "only extra\r\n"
        ":62F:C250316RON900,00\r\n"
        ":86:statement information, not a transaction's\r\n"
        "-}\r\n"
        "{1:F01BANKROBUXXXX0000000000}{2:O940}{4:\r\n"
        ":20:STMT2\r\n"
        ":25:RO49BTRL0000000000000001\r\n"
        ":60F:C250316EUR10,00\r\n"
        ":61:250317D1,NTRFNONREF\r\n"
        ":62F:D250317EUR9,00\r\n"
        "-}\r\n";
    const Statements statements = parse(text);
    ASSERT_EQ(statements.lines.size(), 3u);
    const auto& first = statements.lines[0];
    EXPECT_DOUBLE_EQ(first.amount.amount, -150.0);
    EXPECT_EQ(first.amount.currency, "RON");
    EXPECT_EQ(first.extra_details, "SUPPLEMENTARY");
    // Continuation lines keep their leading blanks and join with a newline, the blank line is
    // dropped, and a second :86: for the same line is appended after another newline.
    EXPECT_EQ(first.transaction_details, "Plata factura\n  continuata\na doua parte");
    // The :86: after :62F: is statement information, so it does not reach this last :61: of the
    // first statement.
    EXPECT_EQ(statements.lines[1].transaction_details, std::nullopt);
    EXPECT_EQ(statements.lines[1].extra_details, "only extra");
    EXPECT_EQ(statements.lines[2].amount.currency, "EUR");
    ASSERT_TRUE(statements.final_closing_balance.has_value());
    EXPECT_DOUBLE_EQ(statements.final_closing_balance->amount.amount, -9.0);  // the last :62F:
}

// Empty text, plain words, tags without any :61:, and text with a leading UTF-8 byte order mark
// all give no lines and no closing balance.
TEST(Mt940Parse, GivesNothingForTextWithoutStatementLines) {
    for (const char* text : {"", "hello\nworld", ":20:ONLY\n:25:X\n", "\xEF\xBB\xBF:20:X\n-\n"}) {
        const Statements statements = parse(text);
        EXPECT_TRUE(statements.lines.empty()) << text;
        EXPECT_FALSE(statements.final_closing_balance.has_value()) << text;
    }
}

// The message names the source line, the tag, the raw body and the reason; here month 13 is on the
// third line.
TEST(Mt940Parse, NamesTheLineOfABrokenTag) {
    try {
        parse(":20:X\n:25:Y\n:61:251340D1,NTRF\n");
        FAIL() << "expected Mt940FormatError";
    } catch (const Mt940FormatError& e) {
        EXPECT_STREQ(e.what(),
                     "line 3: invalid :61: statement line '251340D1,NTRF': the value date is not a calendar date");
    }
    // A broken balance tag fails the whole parse just as a broken :61: does.
    EXPECT_THROW(parse(":62F:C2503\n"), Mt940FormatError);
}

// Here only :34F: and :90C: carry a currency, and the line still gets PLN.
TEST(Mt940Parse, TakesCurrencyFromOtherBalanceTagsWhenThereIsNoOpeningBalance) {
    const Statements interim = parse(":20:X\n:25:Y\n:34F:PLN0\n:61:1701190119CN0,01NTRFNONREF\n:90C:1PLN0,01\n");
    ASSERT_EQ(interim.lines.size(), 1u);
    EXPECT_EQ(interim.lines[0].amount.currency, "PLN");

    // With no tag that carries a currency, the line keeps an empty currency but its amount is
    // still read: D with funds code R, 000000000001,62 gives -1.62.
    const Statements none = parse(":61:1409010902DR000000000001,62NTRF0000549855700010//025498557/000001\n");
    ASSERT_EQ(none.lines.size(), 1u);
    EXPECT_EQ(none.lines[0].amount.currency, "");
    EXPECT_DOUBLE_EQ(none.lines[0].amount.amount, -1.62);
}

}  // namespace
}  // namespace quorvel::mt940
