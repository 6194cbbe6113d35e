#pragma once

#include <string>

#include "domain/models/timesheets/timesheet_data.h"

namespace quorvel {

// Writes a client's month as a document of one format.
class ITimesheetGenerator {
public:
    virtual ~ITimesheetGenerator() = default;
    // Writes the file, creating missing parent folders; throws on failure.
    virtual void generate(const TimesheetData& data, const std::string& output_path) = 0;
    virtual std::string get_file_extension() const = 0;
};

}  // namespace quorvel
