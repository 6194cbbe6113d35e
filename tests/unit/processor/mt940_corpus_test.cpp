/*
 * Compares MT940Parser against a shared corpus of .sta statements, each paired with an
 * .expected.json file that lists the transactions to expect. Files are sorted so the trace order
 * is stable, and the test is skipped when the corpus directory is absent. For each transaction it
 * checks the date, amount, currency and type code, and checks that every intermediate balance
 * equals the final closing balance of the statement.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "adapters/processor/mt940/mt940_parser.h"
#include "common/json.h"

namespace quorvel {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(QUORVEL_SOURCE_DIR "/../shared/corpus") / "mt940";

// Expected numbers are stored as strings or null. Null reads as 0, and strtod also gives 0 for
// text with no leading number.
double number(const json& value) { return value.is_null() ? 0.0 : std::strtod(value.get<std::string>().c_str(), nullptr); }

// Statements from several banks, each with what a mature parser read from it.
TEST(Mt940Corpus, AgreesOnCountsDatesAmountsAndCurrencies) {
    if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    std::vector<std::filesystem::path> statements;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        if (entry.path().extension() == ".sta") statements.push_back(entry.path());
    }
    std::sort(statements.begin(), statements.end());
    ASSERT_FALSE(statements.empty());

    for (const auto& path : statements) {
        SCOPED_TRACE(path.filename().string());
        auto expected_path = path;
        expected_path.replace_extension(".expected.json");
        std::ifstream in(expected_path);
        const json expected = json::parse(in);

        const auto transactions = MT940Parser().parse(path);
        const auto& lines = expected.at("transactions");
        ASSERT_EQ(transactions.size(), lines.size());
        const double closing = number(expected.at("final_closing_balance"));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("transaction " + std::to_string(i));
            const auto& line = lines[i];
            EXPECT_EQ(transactions[i].processing_date, line.at("date").get<std::string>());
            // Amounts are compared exactly, not with DOUBLE_EQ, so the parser must turn the same
            // decimal text into the same double.
            EXPECT_EQ(transactions[i].amount, number(line.at("amount")));
            EXPECT_EQ(transactions[i].currency, line.at("currency").is_null() ? "" : line.at("currency").get<std::string>());
            EXPECT_EQ(transactions[i].transaction_type, line.at("id").get<std::string>());
            EXPECT_EQ(transactions[i].intermediate_balance, closing);
        }
    }
}

}  // namespace
}  // namespace quorvel
