/*
 * Parses, builds and prints calendar date-times that carry no time zone, and rejects dates and
 * times of day that do not exist. A date becomes a count of days since 1970-01-01 through
 * days_from_civil and comes back through civil_from_days. Both wall_clock_micros and plus_days
 * rely on that pair, which follows the Gregorian calendar in 400-year cycles of 146097 days. Text
 * comes in through parse, which leans on parse_date and from_date for the date part, and goes out
 * through to_iso and to_db.
 */
#include "common/local_datetime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace quorvel {
namespace {

// 1900 is not a leap year; 2000 is.
bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a civil date, and back.
long long days_from_civil(int y, int m, int d) {
    // The year is counted from March, so February's leap day falls at its end. yoe is the year
    // within a 400-year era, and doy is the day within the March-based year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 to 1970-01-01. For that date y is 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 = 719468.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // This undoes the leap days of the 4-, 100- and 400-year cycles to get the year of the era. mp
    // below is the month counted from March.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year.
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// Exactly count ASCII digits from pos are read, with no sign allowed. out is only written on
// success.
bool digits(const std::string& s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::from_date(int year, int month, int day) {
    // Years 1 to 9999 keep the year at four digits in to_iso and to_db. Dates such as 2023-02-29
    // and 2023-04-31 give nothing.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return std::nullopt;
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
}

std::optional<LocalDateTime> LocalDateTime::parse_date(const std::string& text) {
    int y, m, d;
    // Only this exact layout is accepted, so 2025-1-15 and 2025/01/15 both fail.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(text, 0, 4, y) ||
        !digits(text, 5, 2, m) || !digits(text, 8, 2, d))
        return std::nullopt;
    return from_date(y, m, d);
}

std::optional<LocalDateTime> LocalDateTime::parse(const std::string& text) {
    // Text shorter than 10 characters gives a substring that parse_date rejects.
    auto t = parse_date(text.substr(0, 10));
    if (!t || text.size() == 10) return t;
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') return std::nullopt;
    size_t pos = 11;
    // Hours and minutes are required. Seconds are optional, and a fraction is only read after
    // seconds.
    if (!digits(text, pos, 2, t->hour) || text.size() < pos + 5 || text[pos + 2] != ':' ||
        !digits(text, pos + 3, 2, t->minute))
        return std::nullopt;
    pos += 5;
    if (pos < text.size() && text[pos] == ':') {
        if (!digits(text, pos + 1, 2, t->second)) return std::nullopt;
        pos += 3;
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            int frac = 0, n = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Digits past the sixth are read but dropped, not rounded: .1234567 gives 123456.
                if (n < 6) frac = frac * 10 + (text[pos] - '0'), ++n;
                ++pos;
            }
            if (n == 0) return std::nullopt;
            while (n++ < 6) frac *= 10;
            t->microsecond = frac;
        }
    }
    // Ranges are only checked here, once parsing is done. Leftover text such as Z or an offset
    // makes the input invalid, and so do 24:00 and a 60th second.
    if (pos != text.size() || t->hour > 23 || t->minute > 59 || t->second > 59) return std::nullopt;
    return t;
}

LocalDateTime LocalDateTime::now() {
    using namespace std::chrono;
    // Seconds and the fraction come from one clock reading, so they always agree.
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(us / 1'000'000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.microsecond = static_cast<int>(us % 1'000'000);
    return t;
}

long long LocalDateTime::wall_clock_micros() const {
    // The fields are counted as if they were UTC, with no zone or daylight-saving shift. So
    // midnights of neighbouring days are always 86400000000 apart.
    const long long secs = days_from_civil(year, month, day) * 86'400LL + hour * 3'600LL + minute * 60LL + second;
    return secs * 1'000'000LL + microsecond;
}

LocalDateTime LocalDateTime::plus_days(int days) const {
    LocalDateTime t = *this;
    // Only the date moves: 2024-02-28 plus 1 gives 2024-02-29, and plus 2 gives 2024-03-01.
    civil_from_days(days_from_civil(year, month, day) + days, t.year, t.month, t.day);
    return t;
}

std::string LocalDateTime::to_iso() const {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                          second);
    // Whole seconds print without a fraction.
    if (microsecond != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%06d", microsecond);
    return std::string(buf, static_cast<size_t>(n));
}

std::string LocalDateTime::to_db() const {
    char buf[40];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%06d", year, month, day, hour,
                                minute, second, microsecond);
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace quorvel
