/*
 * Formats time points as ISO 8601 strings in local time or UTC, and parses, converts and renders
 * OffsetDateTime values. split turns a time point into whole seconds plus a non-negative
 * microsecond remainder for the C time functions. format_iso is the one renderer behind every
 * output, so all strings share one shape. Parsing walks a cursor through read_digits and expect,
 * and each of them advances the position only on success.
 */
#include "common/clock.h"

#include <ctime>
#include <cstdio>

namespace quorvel {
namespace {

// Writes the date and time, then .ffffff only when micros is nonzero, then the sign and HH:MM. For
// example, offset_seconds -5400 gives -01:30, and leftover seconds below a minute are dropped.
std::string format_iso(const std::tm& tm, long micros, long offset_seconds) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string out(buf, static_cast<size_t>(n));
    if (micros != 0) {
        n = std::snprintf(buf, sizeof buf, ".%06ld", micros);
        out.append(buf, static_cast<size_t>(n));
    }
    const char sign = offset_seconds < 0 ? '-' : '+';
    const long off = offset_seconds < 0 ? -offset_seconds : offset_seconds;
    n = std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, off / 3600, (off % 3600) / 60);
    out.append(buf, static_cast<size_t>(n));
    return out;
}

void split(TimePoint t, std::time_t& secs, long& micros) {
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(t.time_since_epoch()).count();
    auto s = us / 1'000'000;
    auto rem = us % 1'000'000;
    // Floor division keeps instants before 1970 correct: -1 µs becomes secs -1 and micros 999999,
    // where plain truncation would give 0 and -1.
    if (rem < 0) {
        rem += 1'000'000;
        s -= 1;
    }
    secs = static_cast<std::time_t>(s);
    micros = static_cast<long>(rem);
}

}  // namespace

std::string to_local_iso(TimePoint t) {
    std::time_t secs;
    long micros;
    split(t, secs, micros);
    std::tm tm{};
    localtime_r(&secs, &tm);
    // tm_gmtoff holds the local offset in force at that instant, daylight saving included.
    return format_iso(tm, micros, tm.tm_gmtoff);
}

std::string now_local_iso() { return to_local_iso(std::chrono::system_clock::now()); }

std::string to_utc_iso(TimePoint t) {
    std::time_t secs;
    long micros;
    split(t, secs, micros);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return format_iso(tm, micros, 0);
}

}  // namespace quorvel

namespace quorvel {
namespace {

// Reads exactly count decimal digits. On any failure pos and out are left as they were.
bool read_digits(const std::string& s, size_t& pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool expect(const std::string& s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool OffsetDateTime::parse(const std::string& s, OffsetDateTime& out) {
    // The result is built in a scratch value, so out changes only when the whole string parses.
    OffsetDateTime r;
    size_t p = 0;
    if (!read_digits(s, p, 4, r.year) || !expect(s, p, '-') || !read_digits(s, p, 2, r.month) ||
        !expect(s, p, '-') || !read_digits(s, p, 2, r.day))
        return false;
    if (p >= s.size() || (s[p] != 'T' && s[p] != ' ')) return false;
    ++p;
    if (!read_digits(s, p, 2, r.hour) || !expect(s, p, ':') || !read_digits(s, p, 2, r.minute))
        return false;
    // Seconds are optional, and a fraction is accepted only after seconds.
    if (p < s.size() && s[p] == ':') {
        ++p;
        if (!read_digits(s, p, 2, r.second)) return false;
        if (p < s.size() && s[p] == '.') {
            ++p;
            size_t start = p;
            int micros = 0, digits = 0;
            // Digits beyond the sixth are consumed but ignored, with no rounding. Shorter
            // fractions are scaled up, so .5 becomes 500000.
            while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
                if (digits < 6) {
                    micros = micros * 10 + (s[p] - '0');
                    ++digits;
                }
                ++p;
            }
            if (p == start) return false;
            while (digits++ < 6) micros *= 10;
            r.microsecond = micros;
        }
    }
    if (p < s.size() && s[p] == 'Z') {
        ++p;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        int sign = s[p] == '-' ? -1 : 1;
        ++p;
        int oh = 0, om = 0;
        if (!read_digits(s, p, 2, oh)) return false;
        // The colon in the offset is optional, so +0200 and +02:00 both parse.
        if (p < s.size() && s[p] == ':') ++p;
        if (!read_digits(s, p, 2, om)) return false;
        r.offset_minutes = sign * (oh * 60 + om);
    } else {
        // A zone designator is required, so a string without Z or an offset fails.
        return false;
    }
    if (p != s.size()) return false;
    // Ranges are checked only after the whole string has been consumed.
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour > 23 || r.minute > 59 ||
        r.second > 59)
        return false;
    out = r;
    return true;
}

TimePoint OffsetDateTime::to_time_point() const {
    using namespace std::chrono;
    const sys_days day_start{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                            std::chrono::day{static_cast<unsigned>(day)}}};
    const auto wall = day_start + hours{hour} + minutes{minute} + seconds{second} + microseconds{microsecond};
    // The wall time is built as if it were UTC, then the offset is subtracted: 10:00+02:00 gives
    // 08:00 UTC.
    return time_point_cast<system_clock::duration>(wall - minutes{offset_minutes});
}

OffsetDateTime OffsetDateTime::from_utc(TimePoint t) {
    std::time_t secs;
    long micros;
    split(t, secs, micros);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    OffsetDateTime r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    r.microsecond = static_cast<int>(micros);
    // offset_minutes keeps its default of 0, so the value renders with +00:00.
    return r;
}

std::string OffsetDateTime::to_iso() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // The fields go into a tm only so that format_iso can be reused, and the offset in minutes
    // becomes seconds for it.
    return format_iso(tm, microsecond, static_cast<long>(offset_minutes) * 60);
}

}  // namespace quorvel
