/*
 * Converts a Bucharest wall-clock minute into an OffsetDateTime that carries the zone's UTC offset
 * at that moment, using the date library's time zone database.
 */
#include "common/bucharest_time.h"

#include <date/tz.h>

#include <stdexcept>

namespace quorvel {

OffsetDateTime bucharest_time(int year, int month, int day, int hour, int minute) {
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) throw std::invalid_argument("day is out of range for month");
    if (hour < 0 || hour > 23) throw std::invalid_argument("hour must be in 0..23");
    if (minute < 0 || minute > 59) throw std::invalid_argument("minute must be in 0..59");
    // The zone is located once and kept for the rest of the process.
    static const date::time_zone* zone = date::locate_zone("Europe/Bucharest");
    const auto local = date::local_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute};
    // choose::earliest picks one instant for skipped or repeated minutes instead of throwing. The
    // offset in force at that instant is then read.
    const auto info = zone->get_info(zone->to_sys(local, date::choose::earliest));
    OffsetDateTime out;
    out.year = year;
    out.month = month;
    out.day = day;
    out.hour = hour;
    out.minute = minute;
    // A whole number of minutes, for example 120 in winter and 180 in summer.
    out.offset_minutes = static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(info.offset).count());
    return out;
}

}  // namespace quorvel
