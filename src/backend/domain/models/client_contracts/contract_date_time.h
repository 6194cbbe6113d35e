#pragma once

#include <optional>
#include <string>

namespace quorvel {

// A contract date-time as the user gave it: with or without a UTC offset. The offset (or its
// absence) is kept so that the value is written back in the form it came in.
struct ContractDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int microsecond = 0;
    std::optional<int> offset_minutes;

    // Accepts YYYY-MM-DD (midnight) or YYYY-MM-DD[T ]HH:MM[:SS[.f...]] with an optional
    // Z, +HH:MM, +HHMM or +HH offset. Absent when the text is no valid date-time.
    static std::optional<ContractDateTime> parse(const std::string& text);
    // The current wall-clock time of this machine, without offset.
    static ContractDateTime now_local();

    bool has_offset() const { return offset_minutes.has_value(); }
    // The same day at 23:59:59.999999, offset kept.
    ContractDateTime end_of_day() const;

    // Storage form: 2024-01-01T00:00:00, 2024-12-31T23:59:59.999999, 2024-01-01T00:00:00+00:00.
    std::string to_iso() const;
    // Answer form: as to_iso, but a zero offset is written Z.
    std::string to_iso_z() const;

    // Microseconds of the wall-clock value, offset ignored; orders values by what the clock shows.
    long long wall_clock_micros() const;

    bool operator==(const ContractDateTime&) const = default;
};

// True when a is strictly earlier than b. Two values with offsets compare as instants, two
// without as wall-clock values; one of each cannot be ordered and throws std::runtime_error.
bool is_before(const ContractDateTime& a, const ContractDateTime& b);

}  // namespace quorvel
