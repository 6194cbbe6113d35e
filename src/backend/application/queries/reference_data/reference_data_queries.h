#pragma once

#include <string>
#include <vector>

#include "common/json.h"

namespace quorvel {

struct CountyDTO {
    std::string name;     // the member's name, "BISTRITA_NASAUD"
    std::string code;     // ISO 3166-2, "RO-BN"
    std::string display;  // "Bistrita Nasaud"

    json to_dict() const { return {{"name", name}, {"code", code}, {"display", display}}; }
};

// Every Romanian county in list order, Bucharest last.
struct ListRomanianCountiesQuery {};
class ListRomanianCountiesQueryHandler {
public:
    std::vector<CountyDTO> handle(const ListRomanianCountiesQuery&) const;
    // "BISTRITA_NASAUD" -> "Bistrita Nasaud".
    static std::string display_name(const std::string& member_name);
};

// The banks whose statements can be imported, in their fixed order.
struct ListSupportedBanksQuery {};
class ListSupportedBanksQueryHandler {
public:
    std::vector<std::string> handle(const ListSupportedBanksQuery&) const;
};

}  // namespace quorvel
