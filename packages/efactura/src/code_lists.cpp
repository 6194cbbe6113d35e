/*
 * Maps each code-list enumeration to the text the XML carries, and turns county and city text as
 * people type it into county members, county codes and Bucharest sector codes. The county data
 * lives in one table of member, member name and code, and value_of, name_of, the member-name
 * lookup and the offered order all read it. Free text is first reduced by normalise_county_name.
 * find_county and bucharest_sector_code match against that reduced form, and county_code_for
 * builds on find_county.
 */
#include "efactura/code_lists.h"

#include <array>
#include <utility>

namespace efactura {
namespace {

// One row per county: the enum member, its member name spelled exactly as in the enum (the key
// county_by_member_name compares), and the code an address carries.
struct County {
    RomanianCountyCode code;
    std::string_view name;
    std::string_view value;
};

// Row order is the order all_romanian_counties hands out. Every enum member needs a row, because
// county() and the lookups search only this table.
constexpr std::array<County, 42> kCounties{{
    {RomanianCountyCode::ALBA, "ALBA", "RO-AB"},
    {RomanianCountyCode::ARAD, "ARAD", "RO-AR"},
    {RomanianCountyCode::ARGES, "ARGES", "RO-AG"},
    {RomanianCountyCode::BACAU, "BACAU", "RO-BC"},
    {RomanianCountyCode::BIHOR, "BIHOR", "RO-BH"},
    {RomanianCountyCode::BISTRITA_NASAUD, "BISTRITA_NASAUD", "RO-BN"},
    {RomanianCountyCode::BOTOSANI, "BOTOSANI", "RO-BT"},
    {RomanianCountyCode::BRAILA, "BRAILA", "RO-BR"},
    {RomanianCountyCode::BRASOV, "BRASOV", "RO-BV"},
    {RomanianCountyCode::BUZAU, "BUZAU", "RO-BZ"},
    {RomanianCountyCode::CARAS_SEVERIN, "CARAS_SEVERIN", "RO-CS"},
    {RomanianCountyCode::CALARASI, "CALARASI", "RO-CL"},
    {RomanianCountyCode::CLUJ, "CLUJ", "RO-CJ"},
    {RomanianCountyCode::CONSTANTA, "CONSTANTA", "RO-CT"},
    {RomanianCountyCode::COVASNA, "COVASNA", "RO-CV"},
    {RomanianCountyCode::DAMBOVITA, "DAMBOVITA", "RO-DB"},
    {RomanianCountyCode::DOLJ, "DOLJ", "RO-DJ"},
    {RomanianCountyCode::GALATI, "GALATI", "RO-GL"},
    {RomanianCountyCode::GIURGIU, "GIURGIU", "RO-GR"},
    {RomanianCountyCode::GORJ, "GORJ", "RO-GJ"},
    {RomanianCountyCode::HARGHITA, "HARGHITA", "RO-HR"},
    {RomanianCountyCode::HUNEDOARA, "HUNEDOARA", "RO-HD"},
    {RomanianCountyCode::IALOMITA, "IALOMITA", "RO-IL"},
    {RomanianCountyCode::IASI, "IASI", "RO-IS"},
    {RomanianCountyCode::ILFOV, "ILFOV", "RO-IF"},
    {RomanianCountyCode::MARAMURES, "MARAMURES", "RO-MM"},
    {RomanianCountyCode::MEHEDINTI, "MEHEDINTI", "RO-MH"},
    {RomanianCountyCode::MURES, "MURES", "RO-MS"},
    {RomanianCountyCode::NEAMT, "NEAMT", "RO-NT"},
    {RomanianCountyCode::OLT, "OLT", "RO-OT"},
    {RomanianCountyCode::PRAHOVA, "PRAHOVA", "RO-PH"},
    {RomanianCountyCode::SALAJ, "SALAJ", "RO-SJ"},
    {RomanianCountyCode::SATU_MARE, "SATU_MARE", "RO-SM"},
    {RomanianCountyCode::SIBIU, "SIBIU", "RO-SB"},
    {RomanianCountyCode::SUCEAVA, "SUCEAVA", "RO-SV"},
    {RomanianCountyCode::TELEORMAN, "TELEORMAN", "RO-TR"},
    {RomanianCountyCode::TIMIS, "TIMIS", "RO-TM"},
    {RomanianCountyCode::TULCEA, "TULCEA", "RO-TL"},
    {RomanianCountyCode::VALCEA, "VALCEA", "RO-VL"},
    {RomanianCountyCode::VASLUI, "VASLUI", "RO-VS"},
    {RomanianCountyCode::VRANCEA, "VRANCEA", "RO-VN"},
    {RomanianCountyCode::BUCURESTI, "BUCURESTI", "RO-B"},
}};

// Built at compile time from the table rows, so the offered order always follows the table.
constexpr std::array<RomanianCountyCode, 42> kCountyOrder = [] {
    std::array<RomanianCountyCode, 42> order{};
    for (size_t i = 0; i < kCounties.size(); ++i) order[i] = kCounties[i].code;
    return order;
}();

const County& county(RomanianCountyCode code) {
    for (const auto& c : kCounties)
        if (c.code == code) return c;
    return kCounties[3];  // unreachable: every member is in the table
}

// Two-byte UTF-8 forms of the Romanian letters with diacritics, both cases, both the comma and
// the older cedilla forms of s and t.
struct Diacritic {
    unsigned char lead, trail;
    char base;
};
constexpr std::array<Diacritic, 14> kDiacritics{{
    {0xC4, 0x83, 'A'}, {0xC4, 0x82, 'A'},  // ă Ă
    {0xC3, 0xA2, 'A'}, {0xC3, 0x82, 'A'},  // â Â
    {0xC3, 0xAE, 'I'}, {0xC3, 0x8E, 'I'},  // î Î
    {0xC8, 0x99, 'S'}, {0xC8, 0x98, 'S'},  // ș Ș
    {0xC5, 0x9F, 'S'}, {0xC5, 0x9E, 'S'},  // ş Ş
    {0xC8, 0x9B, 'T'}, {0xC8, 0x9A, 'T'},  // ț Ț
    {0xC5, 0xA3, 'T'}, {0xC5, 0xA2, 'T'},  // ţ Ţ
}};

}  // namespace

// Here and in the overloads below, the return after the switch is reached only by a value outside
// the enumerators, such as one cast from an integer, and it falls back to a fixed code.
std::string_view value_of(InvoiceTypeCode code) {
    switch (code) {
        case InvoiceTypeCode::COMMERCIAL_INVOICE: return "380";
        case InvoiceTypeCode::CREDIT_NOTE: return "381";
        case InvoiceTypeCode::DEBIT_NOTE: return "383";
        case InvoiceTypeCode::CORRECTIVE_INVOICE: return "384";
        case InvoiceTypeCode::SELF_BILLED_INVOICE: return "389";
        case InvoiceTypeCode::PREPAYMENT_INVOICE: return "386";
    }
    return "380";
}

std::string_view value_of(TaxCategoryCode code) {
    switch (code) {
        case TaxCategoryCode::STANDARD_RATE: return "S";
        case TaxCategoryCode::ZERO_RATED: return "Z";
        case TaxCategoryCode::EXEMPT: return "E";
        case TaxCategoryCode::VAT_REVERSE_CHARGE: return "AE";
        case TaxCategoryCode::INTRA_COMMUNITY_SUPPLY: return "K";
        case TaxCategoryCode::NOT_SUBJECT_TO_VAT: return "O";
    }
    return "S";
}

std::string_view value_of(UnitCode code) {
    switch (code) {
        case UnitCode::HOUR: return "HUR";
        case UnitCode::DAY: return "DAY";
        case UnitCode::WEEK: return "WEE";
        case UnitCode::MONTH: return "MON";
        case UnitCode::YEAR: return "ANN";
        case UnitCode::PIECE: return "C62";
        case UnitCode::UNIT: return "C62";
        case UnitCode::SET: return "SET";
        case UnitCode::PAIR: return "PR";
        case UnitCode::DOZEN: return "DZN";
        case UnitCode::KILOGRAM: return "KGM";
        case UnitCode::GRAM: return "GRM";
        case UnitCode::TON: return "TNE";
        case UnitCode::POUND: return "LBR";
        case UnitCode::LITER: return "LTR";
        case UnitCode::MILLILITER: return "MLT";
        case UnitCode::CUBIC_METER: return "MTQ";
        case UnitCode::GALLON: return "GLL";
        case UnitCode::METER: return "MTR";
        case UnitCode::CENTIMETER: return "CMT";
        case UnitCode::MILLIMETER: return "MMT";
        case UnitCode::KILOMETER: return "KMT";
        case UnitCode::SQUARE_METER: return "MTK";
        case UnitCode::SQUARE_CENTIMETER: return "CMK";
        case UnitCode::SERVICE: return "E48";
    }
    return "C62";
}

std::string_view value_of(CountryCode code) {
    switch (code) {
        case CountryCode::ROMANIA: return "RO";
    }
    return "RO";
}

std::string_view value_of(RomanianCountyCode code) { return county(code).value; }
std::string_view name_of(RomanianCountyCode code) { return county(code).name; }

std::span<const RomanianCountyCode> all_romanian_counties() { return kCountyOrder; }

// Exact, case-sensitive match, so "Satu Mare" or "satu_mare" find nothing here; find_county
// normalises first.
std::optional<RomanianCountyCode> county_by_member_name(std::string_view name) {
    for (const auto& c : kCounties)
        if (c.name == name) return c.code;
    return std::nullopt;
}

// A separator is not written when seen. It sets pending_separator, which the next kept character
// turns into one "_". The flag is set only once output exists and is flushed only before a
// character, so leading and trailing separators vanish and runs collapse: "  satu -- mare " gives
// "SATU_MARE".
std::string normalise_county_name(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending_separator = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == ' ' || byte == '-' || byte == '_' || byte == '\t') {
            pending_separator = !out.empty();
            continue;
        }
        char letter = 0;
        // A byte pair found in kDiacritics becomes one base letter and consumes both bytes. The
        // bounds check keeps the last byte from being paired past the end.
        if (i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            for (const auto& d : kDiacritics) {
                if (d.lead == byte && d.trail == next) {
                    letter = d.base;
                    ++i;
                    break;
                }
            }
        }
        // Only ASCII a-z is upper-cased. Digits, ',' and '.' and any other byte are copied
        // unchanged, which bucharest_sector_code relies on.
        if (letter == 0) letter = (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : text[i];
        if (pending_separator) out += '_';
        pending_separator = false;
        out += letter;
    }
    return out;
}

std::optional<RomanianCountyCode> find_county(std::string_view text) {
    std::string name = normalise_county_name(text);
    // Only the English spelling needs this case: "București" already normalises to the member name
    // BUCURESTI.
    if (name == "BUCHAREST") return RomanianCountyCode::BUCURESTI;
    return county_by_member_name(name);
}

// A recognised county wins: "iasi" gives "RO-IS". The "RO-" test reads the raw text and is
// case-sensitive, so "ro-cj" normalises to "RO_CJ", matches no member, fails the prefix test and
// ends as "RO-BC".
std::string county_code_for(std::string_view text) {
    if (auto county = find_county(text)) return std::string(value_of(*county));
    if (text.starts_with("RO-")) return std::string(text);
    return std::string(value_of(RomanianCountyCode::BACAU));
}

}  // namespace efactura

namespace efactura {

// Works on the normalised city: "București, Sector 3" becomes "BUCURESTI,_SECTOR_3", whose one
// SECTOR is followed by "_3", so the result is "SECTOR3".
std::optional<std::string> bucharest_sector_code(std::string_view city) {
    std::string text = normalise_county_name(city);
    std::optional<std::string> found;
    // Searching again from at + 1 visits every occurrence, including overlapping ones.
    for (size_t at = text.find("SECTOR"); at != std::string::npos; at = text.find("SECTOR", at + 1)) {
        size_t i = at + 6;
        // Accepts the "UL" of "sectorul". Only "_", "," and "." may then stand between the word
        // and its digit.
        if (text.compare(i, 2, "UL") == 0) i += 2;
        while (i < text.size() && (text[i] == '_' || text[i] == ',' || text[i] == '.')) ++i;
        // The digit must be 1 to 6 and must not be followed by another digit, so "Sector 12" and
        // "Sector 7" are rejected.
        bool single_digit = i < text.size() && text[i] >= '1' && text[i] <= '6' &&
                            (i + 1 == text.size() || text[i + 1] < '0' || text[i + 1] > '9');
        // Any SECTOR without such a digit, e.g. "Sectorul" alone, makes the whole text give none.
        if (!single_digit) return std::nullopt;
        std::string code = "SECTOR" + std::string(1, text[i]);
        // The same sector named twice is accepted; two different sectors give none.
        if (found && *found != code) return std::nullopt;
        found = code;
    }
    return found;
}

}  // namespace efactura
