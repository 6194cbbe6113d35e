#pragma once

#include <optional>
#include <string>

namespace quorvel {

// A calendar date without time or zone.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    // Strict YYYY-MM-DD naming a real calendar day.
    static std::optional<Date> parse(const std::string& text);
    std::string to_iso() const;

    auto operator<=>(const Date&) const = default;
};

bool is_valid_date(int year, int month, int day);

}  // namespace quorvel
