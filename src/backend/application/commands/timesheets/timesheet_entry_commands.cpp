/*
 * Reads work dates strictly and supplies the matching error. read_work_date walks the text once
 * with a shared position: four year digits, a dash, one or two month digits, a dash, one or two
 * day digits, and then the end of the text, followed by the calendar check.
 */
#include "application/commands/timesheets/timesheet_entry_commands.h"

namespace quorvel {
namespace {

// Digits from `pos`, at least `min` and at most `max` of them; -1 when there are not enough.
int read_number(const std::string& text, size_t& pos, size_t min, size_t max) {
    const size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < max && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    // The cap stops the reading: "2024-123-1" reads month 12, then fails because '3' is not a
    // dash.
    return pos - start < min ? -1 : value;
}

}  // namespace

std::optional<Date> read_work_date(const std::string& text) {
    size_t pos = 0;
    const int year = read_number(text, pos, 4, 4);
    if (year < 0 || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    const int month = read_number(text, pos, 1, 2);
    if (month < 0 || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    const int day = read_number(text, pos, 1, 2);
    if (day < 0 || pos != text.size() || !is_valid_date(year, month, day)) return std::nullopt;
    return Date{year, month, day};
}

InvalidValueError invalid_work_date() { return InvalidValueError("Invalid date format. Use YYYY-MM-DD"); }

}  // namespace quorvel
