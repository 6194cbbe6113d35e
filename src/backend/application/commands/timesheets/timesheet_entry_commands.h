#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/errors/errors.h"
#include "application/queries/timesheets/timesheet_entry_dto.h"
#include "domain/interfaces/i_timesheet_repository.h"

namespace quorvel {

// A work date as year-month-day with a four-digit year; the month and day may have one digit.
std::optional<Date> read_work_date(const std::string& text);

// The answer to a work date that does not read as a date.
InvalidValueError invalid_work_date();

struct CreateTimesheetEntryCommand {
    int64_t client_id = 0;
    std::string work_date;
    std::optional<int64_t> hours;
    std::optional<std::string> notes;
    std::optional<int64_t> project_id;
};

// One entry per client and day. The client and project are left to the foreign keys, and a
// project of another client is accepted.
class CreateTimesheetEntryCommandHandler {
public:
    explicit CreateTimesheetEntryCommandHandler(std::unique_ptr<ITimesheetRepository> repo)
        : repo_(std::move(repo)) {}

    TimesheetEntryDTO handle(const CreateTimesheetEntryCommand& c) {
        const auto date = read_work_date(c.work_date);
        if (!date) throw invalid_work_date();
        if (repo_->get_by_client_and_date(c.client_id, *date))
            throw InvalidValueError("Timesheet entry already exists for this client and date");
        return {repo_->create_entry(c.client_id, *date, c.hours, c.notes, c.project_id)};
    }

private:
    std::unique_ptr<ITimesheetRepository> repo_;
};

struct DeleteTimesheetEntryCommand {
    int64_t entry_id = 0;
};

class DeleteTimesheetEntryCommandHandler {
public:
    explicit DeleteTimesheetEntryCommandHandler(std::unique_ptr<ITimesheetRepository> repo)
        : repo_(std::move(repo)) {}

    void handle(const DeleteTimesheetEntryCommand& c) {
        if (!repo_->remove(c.entry_id)) throw NotFoundError(ResourceType::TIMESHEET_ENTRY);
    }

private:
    std::unique_ptr<ITimesheetRepository> repo_;
};

}  // namespace quorvel
