#pragma once

namespace quorvel {

// Rounds to `places` decimals, ties away from zero, working on the number's shortest decimal
// text (so 12.345 is the decimal 12.345 and becomes 12.35, not the binary value's 12.34).
double round_half_away_from_zero(double value, int places);

}  // namespace quorvel
