/*
 * Declares the timesheet repository over a borrowed db::Session, which must outlive it.
 */
#pragma once

#include "domain/interfaces/i_timesheet_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Writes stay in the request's transaction; the request commits them.
class TimesheetRepository : public ITimesheetRepository {
public:
    explicit TimesheetRepository(db::Session& session) : session_(session) {}

    std::vector<TimesheetEntry> get_by_month(int year, int month) override;
    std::vector<TimesheetEntry> get_by_client(int64_t client_id) override;
    std::vector<TimesheetEntry> get_by_date(const Date& date) override;
    std::optional<TimesheetEntry> get_by_client_and_date(int64_t client_id, const Date& date) override;
    TimesheetEntry create_entry(int64_t client_id, const Date& date, std::optional<int64_t> hours,
                                const std::optional<std::string>& notes, std::optional<int64_t> project_id) override;
    bool remove(int64_t entry_id) override;
    // Sums the hours of every entry in the month; the result is 0 when there are none.
    int64_t get_total_hours_by_month(int year, int month) override;
    std::map<int64_t, ClientHours> get_hours_per_client_by_month(int year, int month) override;

private:
    // where_and_order is appended after the shared select and must begin with its own WHERE; each
    // ? in it takes the next of args.
    template <typename... Args>
    std::vector<TimesheetEntry> list(const std::string& where_and_order, const Args&... args);

    // Borrowed, not owned.
    db::Session& session_;
};

}  // namespace quorvel
