/*
 * Builds calendar month windows and derives their weekdays and display title, using std::chrono
 * for month lengths and weekdays.
 */
#include "domain/models/dashboard/month_window.h"

#include <array>
#include <chrono>
#include <stdexcept>

namespace quorvel {

MonthWindow MonthWindow::of(int year, int month) {
    if (month < 1 || month > 12) throw std::invalid_argument("Month must be between 1 and 12, not " + std::to_string(month));
    MonthWindow w;
    w.year = year;
    w.month = month;
    w.first = LocalDateTime{year, month, 1, 0, 0, 0, 0};
    // year_month_day_last gives the month's real last day, so February 2024 ends on the 29th and
    // February 2025 on the 28th.
    const auto last_day = std::chrono::year_month_day_last{std::chrono::year{year},
                                                           std::chrono::month_day_last{std::chrono::month(month)}};
    w.last = LocalDateTime{year, month, static_cast<int>(static_cast<unsigned>(last_day.day())), 23, 59, 59, 0};
    return w;
}

std::vector<LocalDateTime> MonthWindow::working_days() const {
    using namespace std::chrono;
    std::vector<LocalDateTime> days;
    // The month's length comes from last.day as of() set it. January 2025 yields 23 days, because
    // its eight Saturdays and Sundays are dropped from 31.
    for (int d = 1; d <= last.day; ++d) {
        const weekday wd{sys_days{std::chrono::year{year} / std::chrono::month(month) / std::chrono::day(d)}};
        if (wd != Saturday && wd != Sunday) days.push_back(LocalDateTime{year, month, d, 0, 0, 0, 0});
    }
    return days;
}

std::string MonthWindow::title() const {
    static constexpr std::array<const char*, 12> kNames = {"January", "February", "March",     "April",
                                                           "May",     "June",     "July",      "August",
                                                           "September", "October", "November", "December"};
    // month indexes the table as month - 1, so it has to lie in 1 to 12, which of() enforces.
    return std::string(kNames[month - 1]) + " " + std::to_string(year);
}

}  // namespace quorvel
