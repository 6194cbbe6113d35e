#include "adapters/system_browser/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quorvel {

void open_in_browser(const std::string& url) {
    const char* configured = std::getenv("BROWSER");
    const std::string command = configured && *configured ? configured : "xdg-open";
    char* argv[] = {const_cast<char*>(command.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) throw std::runtime_error("Could not open the browser with " + command + ": " + std::strerror(rc));
    // Some browsers run until their window closes; wait for them aside so none is left a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace quorvel
