/*
 * Builds the reference lists. Counties come from the efactura code list, each with its member
 * name, its code value and a title-cased display name. Banks come as their text values, in
 * kSupportedBanks order.
 */
#include "application/queries/reference_data/reference_data_queries.h"

#include <efactura/code_lists.h>

#include "domain/constants/supported_bank.h"

namespace quorvel {

// Goes character by character. An underscore becomes a space and starts a new word. A letter at a
// word start is upper-cased and any later letter lower-cased, by ASCII arithmetic, so other bytes
// pass unchanged.
std::string ListRomanianCountiesQueryHandler::display_name(const std::string& member_name) {
    std::string out;
    bool word_start = true;
    for (char c : member_name) {
        if (c == '_') {
            out += ' ';
            word_start = true;
            continue;
        }
        if (c == ' ') word_start = true;
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (word_start && lower) c = static_cast<char>(c - 'a' + 'A');
        else if (!word_start && upper) c = static_cast<char>(c - 'A' + 'a');
        // A space keeps word_start set, so a run of spaces still capitalises the next letter. Any
        // other character, digits included, ends the word start.
        if (c != ' ') word_start = false;
        out += c;
    }
    return out;
}

std::vector<CountyDTO> ListRomanianCountiesQueryHandler::handle(const ListRomanianCountiesQuery&) const {
    std::vector<CountyDTO> out;
    for (auto county : efactura::all_romanian_counties()) {
        const std::string name(efactura::name_of(county));
        out.push_back(CountyDTO{name, std::string(efactura::value_of(county)), display_name(name)});
    }
    return out;
}

std::vector<std::string> ListSupportedBanksQueryHandler::handle(const ListSupportedBanksQuery&) const {
    std::vector<std::string> out;
    for (auto bank : kSupportedBanks) out.emplace_back(supported_bank_value(bank));
    return out;
}

}  // namespace quorvel
