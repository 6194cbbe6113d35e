#include "domain/models/client_contracts/contract_date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace quorvel {
namespace {

bool read_digits(const std::string& s, size_t& pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string format(const ContractDateTime& t, bool zero_offset_as_z) {
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
    std::string out(buf, static_cast<size_t>(n));
    if (t.microsecond != 0) {
        n = std::snprintf(buf, sizeof buf, ".%06d", t.microsecond);
        out.append(buf, static_cast<size_t>(n));
    }
    if (t.offset_minutes) {
        const int off = *t.offset_minutes;
        if (off == 0 && zero_offset_as_z) return out + "Z";
        const int a = off < 0 ? -off : off;
        n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", off < 0 ? '-' : '+', a / 60, a % 60);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace

std::optional<ContractDateTime> ContractDateTime::parse(const std::string& s) {
    ContractDateTime r;
    size_t p = 0;
    auto expect = [&](char c) {
        if (p >= s.size() || s[p] != c) return false;
        ++p;
        return true;
    };
    if (!read_digits(s, p, 4, r.year) || !expect('-') || !read_digits(s, p, 2, r.month) || !expect('-') ||
        !read_digits(s, p, 2, r.day))
        return std::nullopt;
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > days_in_month(r.year, r.month) || r.year < 1)
        return std::nullopt;
    if (p == s.size()) return r;
    if (s[p] != 'T' && s[p] != 't' && s[p] != ' ') return std::nullopt;
    ++p;
    if (!read_digits(s, p, 2, r.hour) || !expect(':') || !read_digits(s, p, 2, r.minute)) return std::nullopt;
    if (p < s.size() && s[p] == ':') {
        ++p;
        if (!read_digits(s, p, 2, r.second)) return std::nullopt;
        if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
            ++p;
            const size_t start = p;
            int micros = 0, digits = 0;
            while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
                if (digits < 6) {
                    micros = micros * 10 + (s[p] - '0');
                    ++digits;
                }
                ++p;
            }
            if (p == start) return std::nullopt;
            while (digits++ < 6) micros *= 10;
            r.microsecond = micros;
        }
    }
    if (r.hour > 23 || r.minute > 59 || r.second > 59) return std::nullopt;
    if (p < s.size() && (s[p] == 'Z' || s[p] == 'z')) {
        ++p;
        r.offset_minutes = 0;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        const int sign = s[p] == '-' ? -1 : 1;
        ++p;
        int oh = 0, om = 0;
        if (!read_digits(s, p, 2, oh)) return std::nullopt;
        if (p < s.size()) {
            if (s[p] == ':') ++p;
            if (!read_digits(s, p, 2, om)) return std::nullopt;
        }
        if (oh > 23 || om > 59) return std::nullopt;
        r.offset_minutes = sign * (oh * 60 + om);
    }
    if (p != s.size()) return std::nullopt;
    return r;
}

ContractDateTime ContractDateTime::now_local() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto us = duration_cast<microseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(us / 1'000'000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    ContractDateTime r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    r.microsecond = static_cast<int>(us % 1'000'000);
    return r;
}

ContractDateTime ContractDateTime::end_of_day() const {
    ContractDateTime r = *this;
    r.hour = 23;
    r.minute = 59;
    r.second = 59;
    r.microsecond = 999'999;
    return r;
}

std::string ContractDateTime::to_iso() const { return format(*this, false); }
std::string ContractDateTime::to_iso_z() const { return format(*this, true); }

long long ContractDateTime::wall_clock_micros() const {
    const long long secs = days_from_civil(year, month, day) * 86'400LL + hour * 3'600LL + minute * 60LL + second;
    return secs * 1'000'000LL + microsecond;
}

bool is_before(const ContractDateTime& a, const ContractDateTime& b) {
    if (a.has_offset() != b.has_offset())
        throw std::runtime_error("can't compare offset-naive and offset-aware datetimes");
    long long ua = a.wall_clock_micros();
    long long ub = b.wall_clock_micros();
    if (a.has_offset()) {
        ua -= *a.offset_minutes * 60'000'000LL;
        ub -= *b.offset_minutes * 60'000'000LL;
    }
    return ua < ub;
}

}  // namespace quorvel
