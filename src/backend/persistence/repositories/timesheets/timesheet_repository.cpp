/*
 * Reads and writes timesheet entries, each with a client, an optional project, a work date, and
 * optional hours and notes. Every entry read goes through the private list template. It appends a
 * WHERE and ORDER clause to kSelect, binds the arguments in order and turns each row into a
 * TimesheetEntry that carries its client's name and color. Month queries turn a year and month
 * into a half-open range of ISO date strings through month_range. Nothing here commits.
 */
#include "persistence/repositories/timesheets/timesheet_repository.h"

#include <stdexcept>

#include "common/clock.h"

namespace quorvel {
namespace {

// The LEFT JOINs keep entries whose client or project row is missing. The client then reads as an
// empty name with color #CCCCCC, and a missing project as an absent name.
constexpr const char* kSelect =
    "SELECT e.id, e.client_id, COALESCE(c.name, ''), COALESCE(c.background_color, '#CCCCCC'), e.project_id, "
    "p.name, e.work_date, e.hours, e.notes FROM timesheet_entries e "
    "LEFT JOIN clients c ON c.id = e.client_id LEFT JOIN client_projects p ON p.id = e.project_id ";

// Column indices follow kSelect. A stored date that does not parse back into a Date throws
// std::runtime_error, which fails the whole list.
TimesheetEntry read_entry(const db::Statement& s) {
    TimesheetEntry e;
    e.id = s.get_int(0);
    e.client_id = s.get_int(1);
    e.client_name = s.get_text(2);
    e.client_color = s.get_text(3);
    e.project_id = s.get_optional_int(4);
    e.project_name = s.get_optional_text(5);
    const std::string day = s.get_text(6);
    auto date = Date::parse(day);
    if (!date) throw std::runtime_error("Stored work date is not a date: " + day);
    e.work_date = *date;
    e.hours = s.get_optional_int(7);
    e.notes = s.get_optional_text(8);
    return e;
}

// The month as a half-open range of ISO dates, which sort as the days do.
std::pair<std::string, std::string> month_range(int year, int month) {
    const Date first{year, month, 1};
    // December rolls over: month 12 of year Y gives the range from Y-12-01 up to but not including
    // (Y+1)-01-01.
    const Date next = month == 12 ? Date{year + 1, 1, 1} : Date{year, month + 1, 1};
    return {first.to_iso(), next.to_iso()};
}

// Unqualified column names, for the total-hours query that reads timesheet_entries without a join.
constexpr const char* kInMonth = "work_date >= ? AND work_date < ?";

}  // namespace

// Defined in this file, so only this file's methods can instantiate it. The placeholders in
// where_and_order must match args in number and order.
template <typename... Args>
std::vector<TimesheetEntry> TimesheetRepository::list(const std::string& where_and_order, const Args&... args) {
    auto stmt = session_.prepare(std::string(kSelect) + where_and_order);
    stmt.bind_all(args...);
    std::vector<TimesheetEntry> out;
    while (stmt.step()) out.push_back(read_entry(stmt));
    return out;
}

std::vector<TimesheetEntry> TimesheetRepository::get_by_month(int year, int month) {
    const auto [from, to] = month_range(year, month);
    // Entries come ordered by day, then client, then id.
    return list("WHERE e.work_date >= ? AND e.work_date < ? ORDER BY e.work_date, e.client_id, e.id", from, to);
}

std::vector<TimesheetEntry> TimesheetRepository::get_by_client(int64_t client_id) {
    return list("WHERE e.client_id = ? ORDER BY e.work_date DESC, e.id DESC", client_id);
}

std::vector<TimesheetEntry> TimesheetRepository::get_by_date(const Date& date) {
    return list("WHERE e.work_date = ? ORDER BY e.client_id, e.id", date.to_iso());
}

std::optional<TimesheetEntry> TimesheetRepository::get_by_client_and_date(int64_t client_id, const Date& date) {
    // If several entries share the client and day, the one with the lowest id is returned.
    auto found = list("WHERE e.client_id = ? AND e.work_date = ? ORDER BY e.id LIMIT 1",
                      client_id, date.to_iso());
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

TimesheetEntry TimesheetRepository::create_entry(int64_t client_id, const Date& date, std::optional<int64_t> hours,
                                                 const std::optional<std::string>& notes,
                                                 std::optional<int64_t> project_id) {
    const std::string now = now_local_iso();
    session_
        .prepare("INSERT INTO timesheet_entries (client_id, project_id, work_date, hours, notes, created_at, "
                 "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind_all(client_id, project_id, date.to_iso(), hours, notes, now, now)
        .run();
    // Read back through the joined select so the result carries the client and project names.
    // last_insert_rowid must be taken before any other insert runs on the session.
    auto created = list("WHERE e.id = ?", session_.last_insert_rowid());
    return std::move(created.front());
}

bool TimesheetRepository::remove(int64_t entry_id) {
    session_.prepare("DELETE FROM timesheet_entries WHERE id = ?").bind_all(entry_id).run();
    return session_.changes() > 0;
}

int64_t TimesheetRepository::get_total_hours_by_month(int year, int month) {
    const auto [from, to] = month_range(year, month);
    // SUM skips null hours and is null when no row matches; COALESCE turns that into 0.
    auto stmt = session_.prepare(std::string("SELECT COALESCE(SUM(hours), 0) FROM timesheet_entries WHERE ") + kInMonth);
    stmt.bind_all(from, to);
    stmt.step();
    return stmt.get_int(0);
}

std::map<int64_t, ClientHours> TimesheetRepository::get_hours_per_client_by_month(int year, int month) {
    const auto [from, to] = month_range(year, month);
    // Grouped by client id, so each client with entries in the month appears once. Here an empty
    // or missing color becomes #CCCCCC, whereas kSelect replaces only a null one.
    auto stmt = session_.prepare(
        "SELECT e.client_id, COALESCE(c.name, ''), COALESCE(NULLIF(c.background_color, ''), '#CCCCCC'), "
        "COALESCE(SUM(e.hours), 0) FROM timesheet_entries e LEFT JOIN clients c ON c.id = e.client_id "
        "WHERE e.work_date >= ? AND e.work_date < ? GROUP BY e.client_id");
    stmt.bind_all(from, to);
    std::map<int64_t, ClientHours> out;
    while (stmt.step()) out[stmt.get_int(0)] = ClientHours{stmt.get_text(1), stmt.get_text(2), stmt.get_int(3)};
    return out;
}

}  // namespace quorvel
