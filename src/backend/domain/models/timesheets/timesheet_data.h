#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// One line of a timesheet document, as printed.
struct TimesheetEntryData {
    std::string date;  // DD/MM/YYYY
    std::string project;
    std::string activity;
    int64_t hours = 0;
};

// One client's month, ready for a document.
struct TimesheetData {
    std::string client_name;
    int month = 1;
    int year = 0;
    std::vector<TimesheetEntryData> entries;  // in date order
    int64_t total_hours = 0;
};

}  // namespace quorvel
