/*
 * Checks that safe_business_name lowercases, keeps Unicode letters and digits, and turns each run
 * of whitespace into one underscore. It also trims the ends and drops every other character, so
 * "a/../../b" becomes "ab".
 */
#include <gtest/gtest.h>

#include "adapters/business_registry/safe_name.h"

TEST(SafeBusinessName, KeepsUnicodeLettersAndDigitsJoinsWordsLowersCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Acme Consulting S.R.L.", "acme_consulting_srl"},
        {"Alpha-Beta Trading", "alphabeta_trading"},
        {"!!!", ""},
        {"", ""},
        {"  Două   Mâini\tSRL ", "două_mâini_srl"},
        {"ȘTEFAN & ȚUCĂ 2024", "ștefan_țucă_2024"},
        {"Ünïcode Straße", "ünïcode_straße"},
        {"a/../../b", "ab"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(quorvel::safe_business_name(name), expected) << name;
}
