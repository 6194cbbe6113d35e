/*
 * Wraps one TimesheetEntry and writes it as the JSON answer, with absent optional fields as null
 * and the work date as ISO text.
 */
#pragma once

#include "common/json.h"
#include "domain/models/timesheets/timesheet_entry.h"

namespace quorvel {

struct TimesheetEntryDTO {
    TimesheetEntry entry;

    // Entries are never edited, so their answers carry no timestamps.
    json to_response() const {
        // A generic lambda, so one helper serves every optional field whatever its value type.
        auto or_null = [](const auto& value) { return value ? json(*value) : json(nullptr); };
        // created_at and updated_at stay in the answer as null, so its set of keys is fixed.
        return {{"id", entry.id},
                {"client_id", entry.client_id},
                {"project_id", or_null(entry.project_id)},
                {"client_name", entry.client_name},
                {"client_color", entry.client_color},
                {"project_name", or_null(entry.project_name)},
                {"work_date", entry.work_date.to_iso()},
                {"hours", or_null(entry.hours)},
                {"notes", or_null(entry.notes)},
                {"created_at", nullptr},
                {"updated_at", nullptr}};
    }
};

}  // namespace quorvel
