/*
 * Checks the parser registry: build_parser_registry fills it in a fixed detection order,
 * get_parser_by_name matches names exactly, and get_parser_for_file asks each allowed parser's
 * can_parse in turn and returns the first that says yes. A parser whose can_parse throws is passed
 * over, not fatal, and register_parser accepts duplicate names.
 */
#include <gtest/gtest.h>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/statement_parsers.h"
#include "unit/processor/statement_fixture.h"

namespace quorvel {
namespace {

using testing::StatementFiles;
using Names = std::vector<std::string>;

// The header ends in a newline and is followed by one data row.
const std::string kIngHeader =
    "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
    "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
    "detalii tranzactie;sold intermediar\nA;01.03.2025;1;RON;;;;;;x;0\n";
// Only five columns, including Initial balance; the mobile parser still recognises it.
const std::string kMobileHeader = "account number;book date;amount;Initial balance;counterparty's name\n";

// Answers can_parse by throwing, as a careless parser might.
class ThrowingParser : public BankStatementParser {
public:
    // Throws from can_parse, so the registry has to catch and move on to the next parser.
    bool can_parse(const std::filesystem::path&) const override { throw std::runtime_error("boom"); }
    std::vector<BankTransaction> parse(const std::filesystem::path&) const override { return {}; }
    std::string get_parser_name() const override { return "throwing"; }
};

TEST(ParserRegistry, RegistersInDetectionOrder) {
    const ParserRegistry registry = build_parser_registry();
    // The listed order is the order in which get_parser_for_file tries parsers.
    EXPECT_EQ(registry.list_parsers(), (Names{"ing_csv", "ing_mobile_csv", "mt940", "revolut_csv"}));
    EXPECT_EQ(registry.count(), 4u);
    EXPECT_EQ(registry.get_parser_by_name("mt940")->get_parser_name(), "mt940");
    // Lookup by name is case-sensitive.
    EXPECT_EQ(registry.get_parser_by_name("MT940"), nullptr);
    // parser_registry() hands back the same object on every call.
    EXPECT_EQ(&parser_registry(), &parser_registry());
}

TEST(ParserRegistry, DetectsTheFirstParserThatRecognisesTheFile) {
    StatementFiles files;
    const ParserRegistry registry = build_parser_registry();
    const struct {
        const char* name;
        std::string content;
        // nullopt lets every registered parser try; an empty list lets none try, so nothing is
        // found.
        std::optional<Names> allowed;
        const char* found;  // nullptr: none
    } cases[] = {
        {"ing.csv", kIngHeader, std::nullopt, "ing_csv"},
        {"ING.CSV", kIngHeader, Names{"ing_csv", "ing_mobile_csv"}, "ing_csv"},
        {"mobile.csv", kMobileHeader, std::nullopt, "ing_mobile_csv"},
        {"mobile.csv", kMobileHeader, Names{"ing_csv", "ing_mobile_csv"}, "ing_mobile_csv"},
        {"ing.csv", kIngHeader, Names{"revolut_csv"}, nullptr},
        {"ing.csv", kIngHeader, Names{}, nullptr},
        {"statement.sta", ":20:X\n:25:Y\n", std::nullopt, "mt940"},
        {"statement.pdf", "%PDF-1.7 :20:", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        // The upper-case ING.CSV is still detected. A .pdf whose content holds :20: is not taken
        // by any parser.
        const auto* parser = registry.get_parser_for_file(files.write(c.name, c.content), c.allowed);
        if (c.found) {
            ASSERT_NE(parser, nullptr) << c.name;
            EXPECT_EQ(parser->get_parser_name(), c.found) << c.name;
        } else {
            EXPECT_EQ(parser, nullptr) << c.name;
        }
    }
}

TEST(ParserRegistry, SkipsAParserWhoseCheckThrows) {
    StatementFiles files;
    ParserRegistry registry;
    registry.register_parser(std::make_unique<ThrowingParser>());
    registry.register_parser(std::make_unique<ThrowingParser>());  // no duplicate check
    registry.register_parser(std::make_unique<INGCSVParser>());
    EXPECT_EQ(registry.list_parsers(), (Names{"throwing", "throwing", "ing_csv"}));
    // Both throwing parsers come first and are skipped, so detection still reaches ing_csv.
    const auto* parser = registry.get_parser_for_file(files.write("ing.csv", kIngHeader));
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->get_parser_name(), "ing_csv");
    EXPECT_NE(registry.get_parser_by_name("throwing"), nullptr);
}

}  // namespace
}  // namespace quorvel
