#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/date.h"

namespace quorvel {

// Hours worked for a client on one day. Never edited: a change is a delete and a new entry.
struct TimesheetEntry {
    int64_t id = 0;
    int64_t client_id = 0;
    std::string client_name;                // "" when the client row is missing
    std::string client_color = "#CCCCCC";   // the client's background colour
    std::optional<int64_t> project_id;
    std::optional<std::string> project_name;
    Date work_date;
    std::optional<int64_t> hours;  // whole hours, as entered; absent counts as 0
    std::optional<std::string> notes;
};

// One client's hours in a month, for the month's summary.
struct ClientHours {
    std::string client_name;
    std::string client_color;
    int64_t total_hours = 0;
};

}  // namespace quorvel
