/*
 * Serves a month's timesheet entries together with its total and per-client hours, and the entries
 * of one date or one client. Each handler owns an ITimesheetRepository and moves every returned
 * entry into a TimesheetEntryDTO.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "application/queries/timesheets/timesheet_entry_dto.h"
#include "domain/interfaces/i_timesheet_repository.h"

namespace quorvel {

struct GetMonthEntriesQuery {
    // Kept as long long so that out-of-range request values reach the handler unnarrowed and are
    // rejected there.
    long long year = 0;
    long long month = 0;
};

struct TimesheetMonthDTO {
    std::vector<TimesheetEntryDTO> entries;
    int64_t total_hours = 0;
    long long year = 0;
    long long month = 0;
    // Keyed by client id, so the response's client list comes out in ascending id order.
    std::map<int64_t, ClientHours> client_hours;

    json to_response() const {
        json list = json::array();
        for (const auto& e : entries) list.push_back(e.to_response());
        json clients = json::array();
        for (const auto& [id, c] : client_hours)
            clients.push_back({{"client_id", id},
                               {"client_name", c.client_name},
                               {"client_color", c.client_color},
                               {"total_hours", c.total_hours}});
        return {{"entries", list}, {"total_hours", total_hours}, {"year", year}, {"month", month},
                {"client_hours", clients}};
    }
};

class GetMonthEntriesQueryHandler {
public:
    explicit GetMonthEntriesQueryHandler(std::unique_ptr<ITimesheetRepository> repo) : repo_(std::move(repo)) {}

    // A month outside 1 to 12 (or a year past 9999) has no entries.
    TimesheetMonthDTO handle(const GetMonthEntriesQuery& q) {
        // year and month are echoed even when they are out of range, so the answer shows what was
        // asked.
        TimesheetMonthDTO out{.year = q.year, .month = q.month};
        // Checked before the casts to int, so a value too large for int is rejected rather than
        // truncated.
        if (q.month < 1 || q.month > 12 || q.year < 1 || q.year > 9999) return out;
        const int year = static_cast<int>(q.year);
        const int month = static_cast<int>(q.month);
        for (auto& e : repo_->get_by_month(year, month)) out.entries.push_back({std::move(e)});
        // The total and the per-client sums come from separate repository calls, not from adding
        // up the entries here.
        out.total_hours = repo_->get_total_hours_by_month(year, month);
        out.client_hours = repo_->get_hours_per_client_by_month(year, month);
        return out;
    }

private:
    std::unique_ptr<ITimesheetRepository> repo_;
};

struct GetDateEntriesQuery {
    Date work_date;
};
struct GetClientEntriesQuery {
    int64_t client_id = 0;
};

class TimesheetEntriesQueryHandler {
public:
    explicit TimesheetEntriesQueryHandler(std::unique_ptr<ITimesheetRepository> repo) : repo_(std::move(repo)) {}

    std::vector<TimesheetEntryDTO> handle(const GetDateEntriesQuery& q) { return wrap(repo_->get_by_date(q.work_date)); }
    std::vector<TimesheetEntryDTO> handle(const GetClientEntriesQuery& q) {
        return wrap(repo_->get_by_client(q.client_id));
    }

private:
    // Takes the vector by value so that each entry can be moved into its DTO without a copy.
    static std::vector<TimesheetEntryDTO> wrap(std::vector<TimesheetEntry> entries) {
        std::vector<TimesheetEntryDTO> out;
        for (auto& e : entries) out.push_back({std::move(e)});
        return out;
    }
    std::unique_ptr<ITimesheetRepository> repo_;
};

}  // namespace quorvel
