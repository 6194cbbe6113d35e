/*
 * Tests the BANK_INTEGRATIONS table, covering which parsers each bank offers per document format
 * and that every supported bank has an entry, and tests how document_format_from_text matches
 * text.
 */
#include <gtest/gtest.h>

#include "domain/constants/bank_integrations.h"
#include "domain/models/bank/document_format.h"

namespace quorvel {
namespace {

using Names = std::vector<std::string>;

TEST(BankIntegrations, ListParsersPerBankAndFormat) {
    const struct {
        SupportedBank bank;
        DocumentFormat format;
        Names parsers;
    } cases[] = {
        {SupportedBank::ING, DocumentFormat::CSV, {"ing_csv", "ing_mobile_csv"}},
        {SupportedBank::ING, DocumentFormat::PDF, {}},
        {SupportedBank::ING, DocumentFormat::MT940, {}},
        {SupportedBank::REVOLUT, DocumentFormat::CSV, {"revolut_csv"}},
        {SupportedBank::REVOLUT, DocumentFormat::XML, {}},
        {SupportedBank::BANCA_TRANSILVANIA, DocumentFormat::MT940, {"mt940"}},
        {SupportedBank::BANCA_TRANSILVANIA, DocumentFormat::CSV, {}},
        {SupportedBank::LIBRA, DocumentFormat::CSV, {}},
        {SupportedBank::LIBRA, DocumentFormat::PDF, {}},
    };
    // The streamed bank and format names show which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(BANK_INTEGRATIONS.at(c.bank).parsers_for_format(c.format), c.parsers)
            << supported_bank_value(c.bank) << " " << document_format_value(c.format);
    }
}

TEST(BankIntegrations, CoverEveryBankAndConcatenateNamesInTableOrder) {
    for (auto bank : kSupportedBanks) EXPECT_EQ(BANK_INTEGRATIONS.count(bank), 1u);
    EXPECT_EQ(BANK_INTEGRATIONS.at(SupportedBank::ING).all_parser_names(), (Names{"ing_csv", "ing_mobile_csv"}));
    // A bank with no parsers gives an empty list, not a missing entry.
    EXPECT_EQ(BANK_INTEGRATIONS.at(SupportedBank::LIBRA).all_parser_names(), Names{});
}

TEST(DocumentFormat, LowerCasesThenMatchesExactly) {
    EXPECT_EQ(document_format_from_text("CSV"), DocumentFormat::CSV);
    EXPECT_EQ(document_format_from_text("Mt940"), DocumentFormat::MT940);
    EXPECT_EQ(document_format_from_text("xml"), DocumentFormat::XML);
    // Only case is folded: a leading space or an unknown name gives no format.
    EXPECT_EQ(document_format_from_text(" csv"), std::nullopt);
    EXPECT_EQ(document_format_from_text("sta"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
