// Pins every field and hash the statement parsers read from real and generated files, so that
// a faster parser can be checked to read exactly what the slower one did.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/ing/ing_mobile_csv_parser.h"
#include "adapters/processor/mt940/mt940_parser.h"
#include "common/sha256.h"
#include "domain/models/bank/transaction_hash.h"
#include "support/temp_dir.h"
#include "unit/processor/statement_fixture.h"

namespace quorvel {
namespace {

const std::filesystem::path kShared = std::filesystem::path(QUORVEL_SOURCE_DIR "/../shared");

// Every statement field, the hash and the amounts to the last bit, one line per transaction.
std::string digest(const std::vector<BankTransaction>& transactions) {
    Sha256 sha;
    char number[64];
    for (const auto& t : transactions) {
        for (const std::string* text : {&t.account_number, &t.processing_date, &t.currency, &t.transaction_type,
                                        &t.beneficiary_name, &t.beneficiary_address, &t.beneficiary_account,
                                        &t.beneficiary_bank, &t.transaction_details, &t.counterpart_cui,
                                        &t.transaction_hash}) {
            sha.update(std::to_string(text->size()));
            sha.update(":");
            sha.update(*text);
        }
        std::snprintf(number, sizeof number, "%a|%a\n", t.amount, t.intermediate_balance);
        sha.update(number);
    }
    return std::to_string(transactions.size()) + " " + sha.hex().substr(0, 16);
}

TEST(ParserGolden, Mt940CorpusReadsAsPinned) {
    const auto corpus = kShared / "corpus" / "mt940";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    const std::map<std::string, std::string> pinned = {
#include "unit/processor/parser_golden_mt940.inc"
    };
    std::map<std::string, std::string> read;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() == ".sta") read[entry.path().filename().string()] = digest(MT940Parser().parse(entry.path()));
    }
    if (std::getenv("QUORVEL_PRINT_GOLDEN")) {
        for (const auto& [name, value] : read) std::printf("{\"%s\", \"%s\"},\n", name.c_str(), value.c_str());
    }
    EXPECT_EQ(read, pinned);
}

// The reference's generated ING export: diacritics, quoted multi-line details, doubled quotes.
TEST(ParserGolden, GeneratedIngCsvReadsAsPinned) {
    const auto generator = kShared / "perf-reference" / "csv" / "gen_ing_csv.py";
    if (!std::filesystem::exists(generator) || !std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no generator at " << generator;
    testing::TempDir dir;
    const auto path = dir.path() / "ing.csv";
    const std::string command = "/usr/bin/python3 '" + generator.string() + "' 3000 '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto transactions = INGCSVParser().parse(path);
    EXPECT_EQ(digest(transactions), "3000 6c1f8c221df421c3");

    // Row by row, the same fields, and the hash computed from the views is the stored one's.
    std::size_t i = 0;
    INGCSVParser().parse_rows(path, [&](const StatementFieldsView& row) {
        ASSERT_LT(i, transactions.size());
        const BankTransaction copy(row.to_fields());
        char hash[64];
        transaction_hash_into(row, hash);
        EXPECT_EQ(std::string_view(hash, 64), transactions[i].transaction_hash);
        EXPECT_EQ(copy.statement_fields().transaction_details, transactions[i].transaction_details);
        EXPECT_EQ(copy.transaction_hash, transactions[i].transaction_hash);
        ++i;
    });
    EXPECT_EQ(i, transactions.size());
}

// Hand-written files for the cases the generator does not write: rows that fail and are
// dropped, blanks to trim, a missing column, bare CR line ends, the mobile export's summary rows.
TEST(ParserGolden, EdgeCaseCsvFilesReadAsPinned) {
    const testing::StatementFiles files;
    const std::string ing_header =
        "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
        "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
        "detalii tranzactie;sold intermediar\r";
    const std::string ing = ing_header +
                            " RO49INGB0001 ;01.02.2025; 1,5 ;RON;Plata ;N\xC8\x98;A;C;B;\" d1\r\nd2 \";2,25\r"
                            "RO49INGB0001;1.2.2025;-3;RON;T;N;A;C;B;\"q \"\"x\"\"; y\";bad\r"
                            "RO49INGB0001;32.02.2025;4;RON;T;N;A;C;B;D;1\r"
                            "RO49INGB0001;02.02.2025;x;RON;T;N;A;C;B;D;1\r"
                            "\r\n   \r\n"
                            "RO49INGB0001;03.02.2025;;RON;T;N;A;C;B;\xC2\xA0spaced\xE2\x80\x83;\r"
                            "RO49INGB0001;04.02.2025;1e3;RON;T;N;A;C;B;D;1,000\r"
                            "RO49INGB0001;05.02.2025;0,1;RON;T;N;A;C;B;D;\"\"\"12\"";
    EXPECT_EQ(digest(INGCSVParser().parse(files.write("ing.csv", ing))), "5 2dea27d4c7efc352");

    const std::string mobile =
        "account number;book date;amount;currency;transaction type;counterparty's name;"
        "counterparty's address;counterparty's account;counterparty's bank;transaction details;"
        "balance after transaction;Initial balance;End balance;CUI Counterparty\n"
        ";;;;;;;;;;;100,00;;\n"
        "RO1;03.04.2025;-10,5;RON;POS;Shop;Addr;ACC;BANK;coffee;89,5;;;RO123\n"
        "RO1;;-1;RON;POS;Shop;Addr;ACC;BANK;no date;0;;;\n"
        "RO1;04.04.2025;20;RON;IN;Client;;;;\"pay\nment\";109,5;;;\n"
        ";;;;;;;;;;;;109,50;\n";
    EXPECT_EQ(digest(INGMobileCSVParser().parse(files.write("mobile.csv", mobile))), "2 b16e57b9263e9101");
}

}  // namespace
}  // namespace quorvel
