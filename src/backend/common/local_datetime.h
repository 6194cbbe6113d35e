#pragma once

#include <compare>
#include <optional>
#include <string>

namespace quorvel {

// A wall-clock date-time without offset, as invoices keep their dates.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int microsecond = 0;

    // Midnight of a calendar day; absent when the day does not exist.
    static std::optional<LocalDateTime> from_date(int year, int month, int day);
    // Exactly "YYYY-MM-DD", a real calendar day; midnight of it.
    static std::optional<LocalDateTime> parse_date(const std::string& text);
    // "YYYY-MM-DD", or that followed by "T" (either case) or a space and HH:MM[:SS[.f...]];
    // the fraction may follow "." or ",", digits past the sixth are dropped.
    static std::optional<LocalDateTime> parse(const std::string& text);
    // The current local time.
    static LocalDateTime now();

    // Microseconds since 1970-01-01 00:00 of the wall-clock value.
    long long wall_clock_micros() const;

    // Same time of day, `days` calendar days later (earlier when negative).
    LocalDateTime plus_days(int days) const;

    // 2025-01-15T00:00:00, with .ffffff only when the fraction is not zero.
    std::string to_iso() const;
    // The storage form: 2025-01-15 00:00:00.000000.
    std::string to_db() const;

    auto operator<=>(const LocalDateTime&) const = default;
};

}  // namespace quorvel
