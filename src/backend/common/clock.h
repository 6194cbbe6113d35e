#pragma once

#include <chrono>
#include <string>

namespace quorvel {

using TimePoint = std::chrono::system_clock::time_point;

// ISO 8601 in local time with its UTC offset; the fraction of the second is left out when zero.
// 2025-03-14T10:22:31.123456+02:00
std::string to_local_iso(TimePoint t);
std::string now_local_iso();

// The same form in UTC, offset written as +00:00.
std::string to_utc_iso(TimePoint t);

}  // namespace quorvel

namespace quorvel {

// A date-time with its UTC offset, kept as written so it can be rendered back unchanged.
struct OffsetDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int microsecond = 0;
    int offset_minutes = 0;

    // Accepts YYYY-MM-DDTHH:MM[:SS[.ffffff]] followed by +HH:MM, -HH:MM or Z (a space may replace T).
    static bool parse(const std::string& text, OffsetDateTime& out);
    static OffsetDateTime from_utc(TimePoint t);
    std::string to_iso() const;
    // The instant it names.
    TimePoint to_time_point() const;

    bool operator==(const OffsetDateTime&) const = default;
};

}  // namespace quorvel
