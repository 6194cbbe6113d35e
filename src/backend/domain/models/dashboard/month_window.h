#pragma once

#include <string>
#include <vector>

#include "common/local_datetime.h"

namespace quorvel {

// One calendar month from its first second to its last.
struct MonthWindow {
    int year = 1970;
    int month = 1;
    LocalDateTime first;  // the 1st at 00:00:00
    LocalDateTime last;   // the last day at 23:59:59

    // Fails with std::invalid_argument for a month outside 1 to 12.
    static MonthWindow of(int year, int month);

    // Midnight of every Monday to Friday in the month; public holidays are not known here.
    std::vector<LocalDateTime> working_days() const;
    // "January 2025".
    std::string title() const;
};

}  // namespace quorvel
