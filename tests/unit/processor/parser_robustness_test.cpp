/*
 * Feeds damaged statement bytes to exercise_statement_parsers with the fixture folder: prefixes of
 * a valid CSV, MT940 text and a zip of two MT940 files; seeded random bytes; single-byte
 * replacements; and megabyte-long fields. The last test runs every fuzz seed through registry
 * detection and a full parse before exercising it the same way.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/statement_parser_exercise.h"
#include "unit/processor/statement_fixture.h"
#include "support/zip_fixture.h"

namespace quorvel {
namespace {

using testing::exercise_statement_parsers;
using testing::StatementFiles;

// A quoted details field holding doubled quotes and an embedded CRLF, so truncation can land
// inside a quoted record.
const std::string kIng =
    "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
    "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
    "detalii tranzactie;sold intermediar\r\n"
    "RO49INGB01;27.10.2025;-1234,56;RON;Plata;Furnizor;Str. 1;RO02;BT;\"Factura \"\"12\"\"\r\nplata\";8765,44\r\n";
// One statement with opening and closing balances, a :61: with an extra line and a two-line :86:.
const std::string kMt940 =
    ":20:STMT1\n:25:RO49BTRL01\n:28C:1/1\n:60F:C250301RON1000,00\n"
    ":61:2503150316D150,00NTRFNONREF//B1\nextra\n:86:Plata factura\ncontinuata\n:62F:C250316RON850,00\n-\n";

// Every prefix of a valid file: a download cut short at any byte.
TEST(ParserRobustness, SurvivesTruncatedFiles) {
    StatementFiles files;
    for (const std::string* text : {&kIng, &kMt940}) {
        // Prefix lengths step by 7 from 0; the full length is reached only when the size is a
        // multiple of 7, for example a 20-byte text gives 0, 7 and 14.
        for (std::size_t length = 0; length <= text->size(); length += 7) {
            exercise_statement_parsers(std::string_view(*text).substr(0, length), files.dir());
        }
    }
    const auto archive = files.dir() / "source.zip";
    testing::write_zip(archive, {{"a.sta", kMt940}, {"b.sta", kMt940}});
    std::ifstream in(archive, std::ios::binary);
    const std::string zip_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The zip is cut every 13 bytes, so headers and entries are broken at many different points.
    for (std::size_t length = 0; length <= zip_bytes.size(); length += 13) {
        exercise_statement_parsers(std::string_view(zip_bytes).substr(0, length), files.dir());
    }
}

TEST(ParserRobustness, SurvivesRandomBytesAndInvalidUtf8) {
    StatementFiles files;
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(20251215);
    for (int round = 0; round < 40; ++round) {
        // Each round is between 0 and 599 random bytes.
        std::string bytes(static_cast<std::size_t>(random() % 600), '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        exercise_statement_parsers(bytes, files.dir());
    }
    // Valid files with single bytes replaced by ones that break UTF-8 or the grammar.
    for (const std::string* text : {&kIng, &kMt940}) {
        // Every 11th byte is replaced in turn by each of six bytes that break UTF-8, CSV quoting
        // and separators, or MT940 tags and lines.
        for (std::size_t at = 0; at < text->size(); at += 11) {
            for (char replacement : {'\xff', '\xc3', '"', ';', ':', '\n'}) {
                std::string damaged = *text;
                damaged[at] = replacement;
                exercise_statement_parsers(damaged, files.dir());
            }
        }
    }
}

TEST(ParserRobustness, SurvivesHugeFields) {
    StatementFiles files;
    // 1 << 20 gives a field of 1,048,576 nines.
    const std::string huge(1 << 20, '9');
    // Huge amount and balance, quoted details, date parts, MT940 account, amount, reference and
    // details, closing balance amount, a million newlines before a bare :61:, and a million
    // colons.
    const std::string cases[] = {
        kIng + "A;27.10.2025;" + huge + ";RON;;;;;;x;" + huge + "\n",
        kIng + "A;27.10.2025;1;RON;;;;;;\"" + huge + "\";1\n",
        kIng + "A;" + huge + "." + huge + "." + huge + ";1;RON;;;;;;x;1\n",
        ":20:X\n:25:" + huge + "\n:61:250315D" + huge + ",00NTRF" + huge + "\n:86:" + huge + "\n",
        ":20:X\n:62F:C250316RON" + huge + "\n",
        std::string(1 << 20, '\n') + ":61:",
        std::string(1 << 20, ':'),
    };
    for (const auto& bytes : cases) exercise_statement_parsers(bytes, files.dir());
}

// The fuzzer's starting inputs: each is a valid statement that some parser reads.
TEST(ParserRobustness, FuzzSeedsParseAndSurvive) {
    const std::filesystem::path seeds = QUORVEL_SOURCE_DIR "/bench/fuzz/seeds";
    StatementFiles files;
    std::size_t count = 0;
    // directory_iterator throws when the seeds folder is absent, so this test needs the source
    // tree's bench folder.
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        const BankStatementParser* parser = parser_registry().get_parser_for_file(entry.path());
        ASSERT_NE(parser, nullptr);
        // Each seed must be recognised by some parser and give at least one transaction, not just
        // survive.
        EXPECT_FALSE(parser->parse(entry.path()).empty());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        exercise_statement_parsers(bytes, files.dir());
        ++count;
    }
    // Guards against an empty or mostly missing seeds folder passing unnoticed.
    EXPECT_GE(count, 4u);
}

}  // namespace
}  // namespace quorvel
