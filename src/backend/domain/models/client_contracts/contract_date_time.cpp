/*
 * Parses, formats and orders contract date-times that may or may not carry a UTC offset. parse
 * splits off a trailing Z or a signed offset, reads the rest through LocalDateTime and keeps the
 * offset as minutes. format writes the wall-clock part back and appends the offset as Z or +HH:MM.
 * is_before turns offset values into instants, while wall_clock_micros ignores the offset.
 */
#include "domain/models/client_contracts/contract_date_time.h"

#include <cstdio>
#include <stdexcept>

#include "common/local_datetime.h"

namespace quorvel {
namespace {

// "+HH", "+HHMM" or "+HH:MM" (or with "-") as minutes east of UTC.
std::optional<int> parse_offset(const std::string& text) {
    // text starts with the sign that parse found, so it is never empty. A ':' is skipped only at
    // index 3, as in +HH:MM. For example, +02:30 gives 150 and -0530 gives -330.
    const int sign = text[0] == '-' ? -1 : 1;
    std::string digits;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == ':' && i == 3) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        digits += text[i];
    }
    if (digits.size() != 2 && digits.size() != 4) return std::nullopt;
    // Two digits are accepted only as the whole of +HH, so +05: is refused.
    if (digits.size() == 2 && text.size() != 3) return std::nullopt;
    const int hours = std::stoi(digits.substr(0, 2));
    const int minutes = digits.size() == 4 ? std::stoi(digits.substr(2)) : 0;
    if (hours > 23 || minutes > 59) return std::nullopt;
    return sign * (hours * 60 + minutes);
}

LocalDateTime wall_of(const ContractDateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond};
}

ContractDateTime from_wall(const LocalDateTime& t, std::optional<int> offset_minutes) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond, offset_minutes};
}

std::string format(const ContractDateTime& t, bool zero_offset_as_z) {
    std::string out = wall_of(t).to_iso();
    if (t.offset_minutes) {
        const int off = *t.offset_minutes;
        if (off == 0 && zero_offset_as_z) return out + "Z";
        const int a = off < 0 ? -off : off;
        char buf[16];
        // For -330 this writes -05:30: the sign comes from off and the digits from its magnitude.
        const int n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", off < 0 ? '-' : '+', a / 60, a % 60);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace

std::optional<ContractDateTime> ContractDateTime::parse(const std::string& s) {
    // The offset, if any, follows the time of day; a bare date has none.
    std::string wall = s;
    std::optional<int> offset;
    if (s.size() > 10) {
        if (s.back() == 'Z' || s.back() == 'z') {
            offset = 0;
            wall = s.substr(0, s.size() - 1);
        } else if (const auto sign = s.find_first_of("+-", 11); sign != std::string::npos) {
            offset = parse_offset(s.substr(sign));
            if (!offset) return std::nullopt;
            wall = s.substr(0, sign);
        }
        // An offset needs a time of day before it, so 2024-01-01Z, which leaves a bare date, is
        // refused.
        if (offset && wall.size() <= 10) return std::nullopt;
    }
    const auto t = LocalDateTime::parse(wall);
    if (!t) return std::nullopt;
    return from_wall(*t, offset);
}

ContractDateTime ContractDateTime::now_local() { return from_wall(LocalDateTime::now(), std::nullopt); }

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

long long ContractDateTime::wall_clock_micros() const { return wall_of(*this).wall_clock_micros(); }

bool is_before(const ContractDateTime& a, const ContractDateTime& b) {
    if (a.has_offset() != b.has_offset())
        throw std::runtime_error("can't compare offset-naive and offset-aware datetimes");
    long long ua = a.wall_clock_micros();
    long long ub = b.wall_clock_micros();
    if (a.has_offset()) {
        // Subtracting the offset gives UTC. For example, 09:00+01:00 becomes 08:00 and 10:00+03:00
        // becomes 07:00, so the first is not before the second although its clock shows earlier.
        ua -= *a.offset_minutes * 60'000'000LL;
        ub -= *b.offset_minutes * 60'000'000LL;
    }
    return ua < ub;
}

}  // namespace quorvel
