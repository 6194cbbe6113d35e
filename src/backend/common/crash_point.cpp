/*
 * Kills the process with SIGKILL when the test variable names the given point.
 */
#include "common/crash_point.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace quorvel {

void crash_point(const char* name) {
    // The variable is read once, at the first call.
    static const char* const wanted = std::getenv("QUORVEL_TEST_CRASH_AT");
    if (wanted != nullptr && std::strcmp(wanted, name) == 0) ::kill(::getpid(), SIGKILL);
}

}  // namespace quorvel
