/*
 * Tests MT940Parser on statements written to disk: mapping :61: lines to transactions, finding the
 * account from :25:, error messages, recognition by extension and early tags, and ZIP archives of
 * statements. A plain statement file fails as a whole on a grammar error or invalid UTF-8. Inside
 * an archive, a damaged or unparseable member is skipped, and invalid bytes are dropped.
 * kStatement holds one debit with :86: details and one credit whose details come from a
 * continuation line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "adapters/processor/mt940/mt940_parser.h"
#include "application/errors/errors.h"
#include "unit/processor/statement_fixture.h"
#include "support/zip_fixture.h"

namespace quorvel {
namespace {

using testing::StatementFiles;

// Each transaction reports the :62F: closing balance 875,50 as its intermediate balance, which
// here equals 1000,00 - 150,00 + 25,5.
const std::string kStatement =
    ":20:STMT1\n"
    ":25:RO49BTRL0000000000000001\n"
    ":28C:1/1\n"
    ":60F:C250301RON1000,00\n"
    ":61:250315D150,00NTRFNONREF\n"
    ":86:Plata factura 12\n"
    ":61:250316C25,5NMSCNONREF\n"
    "Incasare client\n"
    ":62F:C250316RON875,50\n"
    "-\n";

// Reads the file as raw bytes so a test can edit archive bytes and write the rest back unchanged.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(MT940Parser, MapsStatementLinesToTransactions) {
    StatementFiles files;
    const auto transactions = MT940Parser().parse(files.write("extras.sta", kStatement));
    ASSERT_EQ(transactions.size(), 2u);
    const auto& debit = transactions[0];
    EXPECT_EQ(debit.account_number, "RO49BTRL0000000000000001");
    EXPECT_EQ(debit.processing_date, "2025-03-15");
    EXPECT_DOUBLE_EQ(debit.amount, -150.0);
    EXPECT_EQ(debit.currency, "RON");
    EXPECT_EQ(debit.transaction_type, "NTRF");
    EXPECT_EQ(debit.transaction_details, "Plata factura 12");
    EXPECT_EQ(debit.beneficiary_name, "");
    EXPECT_EQ(debit.counterpart_cui, "");
    // Without ":86:" the supplementary details stand in.
    EXPECT_EQ(transactions[1].transaction_details, "Incasare client");
    EXPECT_DOUBLE_EQ(transactions[1].amount, 25.5);
    for (const auto& t : transactions) EXPECT_DOUBLE_EQ(t.intermediate_balance, 875.5);
}

// Blanks and CR are trimmed, an empty :25: is passed over for the next one, and the text from the
// next colon on is cut off. The first non-empty value wins, and text with no :25: gives nullopt.
TEST(MT940Parser, TakesTheAccountFromTheFirstAccountTag) {
    const struct {
        std::string text;
        std::optional<std::string> account;
    } cases[] = {
        {":25:RO49BTRL0000000000000001\n", "RO49BTRL0000000000000001"},
        {":25:  RO49 \r\n", "RO49"},
        {":25:70011110/4005287001EUR:rest\n", "70011110/4005287001EUR"},
        {":25:\n:25:SECOND\n", "SECOND"},
        {":25:FIRST\n:25:SECOND\n", "FIRST"},
        {":20:X\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MT940Parser::account_number(c.text), c.account) << c.text;

    StatementFiles files;
    // A second statement with its own :25: is appended, yet its transaction still reports the
    // first account, so one account serves the whole file.
    const auto two = files.write("two.sta", kStatement + std::string(":20:S2\n:25:OTHER\n:61:250317D1,NTRFX\n"));
    const auto transactions = MT940Parser().parse(two);
    ASSERT_EQ(transactions.size(), 3u);
    EXPECT_EQ(transactions[2].account_number, "RO49BTRL0000000000000001");
}

// The grammar error names the file and the line and sits inside a second 'Invalid MT940 format'
// prefix. Invalid UTF-8 is reported by byte value and position with no file name: ':20:X\n' and
// ':86:Pl' are 6 bytes each, so the byte sits at position 12.
TEST(MT940Parser, FailsPlainFilesWithMessagesNamingTheCause) {
    StatementFiles files;
    const auto broken = files.write("broken.sta", ":20:X\n:25:Y\n:61:25031\n");
    try {
        MT940Parser().parse(broken);
        FAIL() << "expected InvalidValueError";
    } catch (const InvalidValueError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid MT940 format: Invalid MT940 format in " + broken.string() +
                                             ": line 3: invalid :61: statement line '25031': no value date");
    }
    const auto not_utf8 = files.write("latin1.sta", ":20:X\n:86:Pl\xe3ti\n");
    try {
        MT940Parser().parse(not_utf8);
        FAIL() << "expected InvalidValueError";
    } catch (const InvalidValueError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid MT940 format: invalid UTF-8 byte 0xe3 at position 12");
    }
    EXPECT_THROW(MT940Parser().parse(files.dir() / "missing.sta"), FileReadError);
}

// .sta, .mt940, .940 and .txt in any letter case qualify when an MT940 tag appears within the
// first 200 characters, and .csv never does. The limit counts decoded characters, not bytes, and a
// leading byte that is not valid UTF-8 rejects the file.
TEST(MT940Parser, RecognisesTagsInTheFirst200Characters) {
    StatementFiles files;
    const std::string padding(250, 'x');
    // Two-byte letters before the tag: it starts at character 190 but byte 250.
    std::string multibyte;
    for (int i = 0; i < 60; ++i) multibyte.append("\xc8\x9b");
    multibyte.append(130, ' ').append(":25:X");
    const struct {
        const char* name;
        std::string content;
        bool recognised;
    } cases[] = {
        {"a.sta", ":20:X\n", true},
        {"a.STA", ":20:X\n", true},
        {"a.mt940", ":61:X", true},
        {"a.940", ":28C:1", true},
        {"a.txt", "header\n:60F:C", true},
        {"a.csv", ":20:X\n", false},
        {"late.txt", padding + "\n:20:X\n", false},
        {"plain.txt", "just some notes\n", false},
        {"latin1.sta", "\xe3:20:X\n", false},
        {"multibyte.sta", multibyte, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MT940Parser().can_parse(files.write(c.name, c.content)), c.recognised) << c.name;
    }
    EXPECT_FALSE(MT940Parser().can_parse(files.dir() / "missing.sta"));
}

// Folders, hidden names and other extensions are skipped. broken.940 fails its grammar and is left
// out, and the member with an invalid byte is read with that byte dropped. The four transactions
// are two from martie.sta, then one from aprilie.TXT and one from latin1.mt940.
TEST(MT940Parser, ReadsEveryUsableMemberOfAZip) {
    StatementFiles files;
    const auto path = files.dir() / "extrase.zip";
    testing::write_zip(path, {{"folder/", ""},
                              {"martie.sta", kStatement},
                              {".hidden.sta", kStatement},
                              {"notes.pdf", kStatement},
                              {"folder/aprilie.TXT", ":25:RO02\n:61:250401C1,NTRFX\n"},
                              {"broken.940", ":20:X\n:61:nonsense\n"},
                              {"latin1.mt940", ":25:RO03\n:61:250402D2,NTRFX\n:86:Pl\xe3ti\n"}});
    EXPECT_TRUE(MT940Parser().can_parse(path));
    const auto transactions = MT940Parser().parse(path);
    ASSERT_EQ(transactions.size(), 4u);
    EXPECT_EQ(transactions[0].account_number, "RO49BTRL0000000000000001");
    EXPECT_EQ(transactions[2].account_number, "RO02");
    EXPECT_EQ(transactions[3].account_number, "RO03");
    EXPECT_EQ(transactions[3].transaction_details, "Plti");  // undecodable bytes dropped
}

// Changing one byte of the stored member after writing makes that member fail its checksum, so
// only the two transactions of good.sta remain and the archive as a whole does not fail.
TEST(MT940Parser, SkipsADamagedMemberAndKeepsTheValidOne) {
    StatementFiles files;
    const auto path = files.dir() / "extrase.zip";
    const std::string damaged = ":20:D\n:25:RO99\n:61:250301D9,NTRFDAMAGEDMEMBER\n";
    testing::write_zip(path, {{"good.sta", kStatement}, {"bad.sta", damaged}});
    std::string bytes = read_bytes(path);
    const auto at = bytes.find("DAMAGEDMEMBER");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';  // the stored checksum no longer matches
    files.write("extrase.zip", bytes);

    const auto transactions = MT940Parser().parse(path);
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[0].account_number, "RO49BTRL0000000000000001");
}

TEST(MT940Parser, RejectsAFileThatIsNoZip) {
    StatementFiles files;
    const auto source = files.dir() / "source.zip";
    testing::write_zip(source, {{"a.sta", kStatement}});
    const std::string valid = read_bytes(source);
    std::string sizes_without_zip64 = valid;  // the central directory claims sizes it does not carry
    const auto central = sizes_without_zip64.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The compressed and uncompressed sizes sit 20 bytes after the central directory signature.
    // Setting all eight bytes to 0xff marks them as held in a zip64 extra field that the entry
    // does not have.
    sizes_without_zip64.replace(central + 20, 8, std::string(8, '\xff'));

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "PK\x03\x04 this is not really an archive"},
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() - 10)},
        {"zip64 sizes without zip64 data", sizes_without_zip64},
    };
    // Each broken archive is refused by can_parse and also fails parse with one message naming the
    // path, while a missing archive raises FileReadError instead.
    for (const auto& c : cases) {
        const auto path = files.write("extrase.zip", c.bytes);
        EXPECT_FALSE(MT940Parser().can_parse(path)) << c.name;
        try {
            MT940Parser().parse(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InvalidValueError& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid zip file: " + path.string()) << c.name;
        }
    }
    EXPECT_THROW(MT940Parser().parse(files.dir() / "missing.zip"), FileReadError);
}

// An archive holding only a non-statement file and a folder is not recognised, and parsing it
// gives an empty list rather than an error.
TEST(MT940Parser, AnArchiveWithoutStatementsGivesNothing) {
    StatementFiles files;
    const auto path = files.dir() / "empty.zip";
    testing::write_zip(path, {{"readme.md", ":20:X\n"}, {"folder/", ""}});
    EXPECT_FALSE(MT940Parser().can_parse(path));
    EXPECT_TRUE(MT940Parser().parse(path).empty());
}

}  // namespace
}  // namespace quorvel
