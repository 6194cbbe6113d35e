#pragma once

#include "common/clock.h"

namespace quorvel {

// A Romanian wall-clock minute with the offset Bucharest had then (+02:00 or +03:00). Throws
// std::invalid_argument when the calendar day does not exist. A minute skipped or repeated by a
// clock change takes the earlier offset.
OffsetDateTime bucharest_time(int year, int month, int day, int hour, int minute);

}  // namespace quorvel
