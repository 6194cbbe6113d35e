#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/timesheets/timesheet_entry.h"

namespace quorvel {

// Entries come back with their client's name and colour and their project's name.
// Writes stay in the request's transaction.
class ITimesheetRepository {
public:
    virtual ~ITimesheetRepository() = default;
    // Ordered by work date, then client id.
    virtual std::vector<TimesheetEntry> get_by_month(int year, int month) = 0;
    // Newest work date first.
    virtual std::vector<TimesheetEntry> get_by_client(int64_t client_id) = 0;
    // Ordered by client id.
    virtual std::vector<TimesheetEntry> get_by_date(const Date& date) = 0;
    virtual std::optional<TimesheetEntry> get_by_client_and_date(int64_t client_id, const Date& date) = 0;
    virtual TimesheetEntry create_entry(int64_t client_id, const Date& date, std::optional<int64_t> hours,
                                        const std::optional<std::string>& notes,
                                        std::optional<int64_t> project_id) = 0;
    // False when there was no such entry.
    virtual bool remove(int64_t entry_id) = 0;
    // Entries without hours count 0.
    virtual int64_t get_total_hours_by_month(int year, int month) = 0;
    // Only clients with entries in the month.
    virtual std::map<int64_t, ClientHours> get_hours_per_client_by_month(int year, int month) = 0;
};

}  // namespace quorvel
