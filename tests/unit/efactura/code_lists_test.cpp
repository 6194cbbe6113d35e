/*
 * Checks the code-list helpers used to write invoice XML. These cover the fixed codes of each
 * enum, the 42 counties in their list order, and the matching of county names as people type them
 * to a county code. They also cover the name normaliser that matching relies on, and the reading
 * of a Bucharest sector out of free city text.
 */
#include <gtest/gtest.h>

#include "efactura/code_lists.h"

using namespace efactura;

TEST(CodeListsTest, ValuesAreTheCodesTheXmlCarries) {
    EXPECT_EQ(value_of(InvoiceTypeCode::COMMERCIAL_INVOICE), "380");
    EXPECT_EQ(value_of(InvoiceTypeCode::PREPAYMENT_INVOICE), "386");
    EXPECT_EQ(value_of(TaxCategoryCode::ZERO_RATED), "Z");
    EXPECT_EQ(value_of(TaxCategoryCode::VAT_REVERSE_CHARGE), "AE");
    EXPECT_EQ(value_of(TaxCategoryCode::NOT_SUBJECT_TO_VAT), "O");
    EXPECT_EQ(value_of(UnitCode::HOUR), "HUR");
    // UNIT and PIECE are separate members that write the same code.
    EXPECT_EQ(value_of(UnitCode::UNIT), value_of(UnitCode::PIECE));
    EXPECT_EQ(value_of(UnitCode::YEAR), "ANN");
    EXPECT_EQ(value_of(UnitCode::SERVICE), "E48");
    EXPECT_EQ(value_of(CountryCode::ROMANIA), "RO");
}

TEST(CodeListsTest, CountiesKeepTheirListOrder) {
    auto counties = all_romanian_counties();
    ASSERT_EQ(counties.size(), 42u);
    EXPECT_EQ(name_of(counties[0]), "ALBA");
    EXPECT_EQ(name_of(counties[10]), "CARAS_SEVERIN");
    // CARAS_SEVERIN comes before CALARASI, so the list keeps its own order rather than an
    // alphabetical one.
    EXPECT_EQ(name_of(counties[11]), "CALARASI");
    EXPECT_EQ(name_of(counties[14]), "COVASNA");
    EXPECT_EQ(name_of(counties[28]), "NEAMT");
    EXPECT_EQ(name_of(counties[41]), "BUCURESTI");
    EXPECT_EQ(value_of(counties[41]), "RO-B");
    for (auto county : counties) {
        SCOPED_TRACE(std::string(name_of(county)));
        EXPECT_TRUE(value_of(county).starts_with("RO-"));
        // The member name of each county maps back to the same county.
        EXPECT_EQ(county_by_member_name(name_of(county)), county);
    }
}

TEST(CodeListsTest, CountyTextAsPeopleWriteItFindsItsCode) {
    struct Case {
        const char* text;
        const char* code;
    };
    // Comma-below and cedilla forms (ș and ş) both match. Unknown, empty or blank text gives RO-BC
    // rather than failing, and "Satu Mare Nord" does too, so only a whole-name match counts.
    const Case cases[] = {
        // Member names in any case, as before.
        {"ALBA", "RO-AB"}, {"Cluj", "RO-CJ"}, {"bucuresti", "RO-B"}, {"satu_mare", "RO-SM"},
        // Blanks, hyphens and diacritics.
        {"Satu Mare", "RO-SM"}, {"Timiș", "RO-TM"}, {"Timiş", "RO-TM"}, {"Bistrița-Năsăud", "RO-BN"},
        {"BISTRIŢA - NĂSĂUD", "RO-BN"}, {"Caraș-Severin", "RO-CS"}, {"Argeș", "RO-AG"},
        {"Dâmbovița", "RO-DB"}, {"Iași", "RO-IS"}, {"Vâlcea", "RO-VL"}, {"Constanța", "RO-CT"},
        {"Sălaj", "RO-SJ"}, {"Brașov", "RO-BV"}, {"  Mureș  ", "RO-MS"},
        // Bucharest in both languages.
        {"București", "RO-B"}, {"BUCUREȘTI", "RO-B"}, {"Bucharest", "RO-B"},
        // Codes pass through; unknown and empty fall back to Bacău.
        {"RO-TM", "RO-TM"}, {"Bavaria", "RO-BC"}, {"", "RO-BC"}, {"   ", "RO-BC"}, {"Satu Mare Nord", "RO-BC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(county_code_for(c.text), c.code);
    }
}

TEST(CodeListsTest, NormalisingGivesMemberNameShape) {
    EXPECT_EQ(normalise_county_name("Bistrița-Năsăud"), "BISTRITA_NASAUD");
    // Runs of blanks are trimmed and collapsed, diacritics dropped and letters uppercased: "
    // caraș  severin " becomes CARAS_SEVERIN.
    EXPECT_EQ(normalise_county_name("  caraș  severin "), "CARAS_SEVERIN");
    EXPECT_EQ(normalise_county_name("Îalomița"), "IALOMITA");
    EXPECT_EQ(normalise_county_name(""), "");
}

TEST(CodeListsTest, BucharestSectorIsReadFromTheCityAsPeopleWriteIt) {
    struct Case {
        const char* city;
        std::optional<std::string> code;
    };
    // Only sectors 1 to 6 are accepted, in several spellings. Sector 7, sector 12, text naming two
    // sectors, and a city with no sector all give no code.
    const Case cases[] = {
        {"SECTOR3", "SECTOR3"},           {"Sector 3", "SECTOR3"},       {"sectorul 6", "SECTOR6"},
        {"București, Sector 1", "SECTOR1"}, {"Sector-2 Bucuresti", "SECTOR2"}, {"Sectorul. 4", "SECTOR4"},
        {"Bucuresti", std::nullopt},      {"Sector 7", std::nullopt},    {"Sector 12", std::nullopt},
        {"Sector 1 / Sector 2", std::nullopt}, {"", std::nullopt},       {"Cluj-Napoca", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        EXPECT_EQ(bucharest_sector_code(c.city), c.code);
    }
}
