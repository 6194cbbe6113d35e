#pragma once

namespace quorvel {

// Tests of crash safety stop the program at a named step, as a kill -9 would: when the
// environment variable QUORVEL_TEST_CRASH_AT names this point, the process kills itself here.
void crash_point(const char* name);

}  // namespace quorvel
