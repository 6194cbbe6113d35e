#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace efactura {

// Each list is an enumeration plus its value, the text the XML carries, and its member name.

enum class InvoiceTypeCode {
    COMMERCIAL_INVOICE,
    CREDIT_NOTE,
    DEBIT_NOTE,
    CORRECTIVE_INVOICE,
    SELF_BILLED_INVOICE,
    PREPAYMENT_INVOICE,
};
std::string_view value_of(InvoiceTypeCode code);

enum class TaxCategoryCode {
    STANDARD_RATE,
    ZERO_RATED,
    EXEMPT,
    VAT_REVERSE_CHARGE,
    INTRA_COMMUNITY_SUPPLY,
    NOT_SUBJECT_TO_VAT,
};
std::string_view value_of(TaxCategoryCode code);

enum class UnitCode {
    HOUR,
    DAY,
    WEEK,
    MONTH,
    YEAR,
    PIECE,
    UNIT,  // the same code as PIECE
    SET,
    PAIR,
    DOZEN,
    KILOGRAM,
    GRAM,
    TON,
    POUND,
    LITER,
    MILLILITER,
    CUBIC_METER,
    GALLON,
    METER,
    CENTIMETER,
    MILLIMETER,
    KILOMETER,
    SQUARE_METER,
    SQUARE_CENTIMETER,
    SERVICE,
};
std::string_view value_of(UnitCode code);

enum class CountryCode {
    ROMANIA,
};
std::string_view value_of(CountryCode code);

enum class RomanianCountyCode {
    ALBA, ARAD, ARGES, BACAU, BIHOR, BISTRITA_NASAUD, BOTOSANI, BRAILA, BRASOV, BUZAU,
    CARAS_SEVERIN, CALARASI, CLUJ, CONSTANTA,
    COVASNA, DAMBOVITA, DOLJ, GALATI, GIURGIU, GORJ, HARGHITA, HUNEDOARA, IALOMITA, IASI,
    ILFOV, MARAMURES, MEHEDINTI, MURES,
    NEAMT, OLT, PRAHOVA, SALAJ, SATU_MARE, SIBIU, SUCEAVA, TELEORMAN, TIMIS, TULCEA,
    VALCEA, VASLUI, VRANCEA, BUCURESTI,
};
std::string_view value_of(RomanianCountyCode code);
std::string_view name_of(RomanianCountyCode code);
// Every county in list order (the order offered to the user).
std::span<const RomanianCountyCode> all_romanian_counties();

// The member whose name is exactly `name` ("SATU_MARE"), if any.
std::optional<RomanianCountyCode> county_by_member_name(std::string_view name);

// A county as people write it, reduced to the shape of a member name: upper case, Romanian
// diacritics (either cedilla or comma forms) replaced by their base letters, blanks and hyphens
// as "_" ("Bistrița-Năsăud" -> "BISTRITA_NASAUD"). Surrounding blanks are dropped and runs of
// separators count once.
std::string normalise_county_name(std::string_view text);

// Finds a county from text as people write it: the member name after normalising, and
// "București" or "Bucharest" (any case) for BUCURESTI.
std::optional<RomanianCountyCode> find_county(std::string_view text);

// The code an address carries for a county text: the county find_county gives; otherwise a text
// that already begins with "RO-" as it is; otherwise, and for an empty text, "RO-BC".
std::string county_code_for(std::string_view text);

// Bucharest addresses must name their sector as the city, coded "SECTOR1" to "SECTOR6". Reads
// the sector from a city as people write it ("Sector 3", "sectorul 3", "București, Sector 3");
// empty when the text names no single sector.
std::optional<std::string> bucharest_sector_code(std::string_view city);

}  // namespace efactura
