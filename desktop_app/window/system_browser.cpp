/*
 * Starts the user's browser on a URL without waiting for it to finish. glib spawns it straight
 * from an argument vector, so no shell ever parses the URL.
 */
#include "desktop_app/window/system_browser.h"

#include <glib.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace quorvel::desktop {

void open_in_system_browser(const std::string& url) {
    // A leading dash would reach the program as one of its options.
    if (url.empty() || url[0] == '-') throw std::invalid_argument("not a URL: " + url);
    std::string program = "xdg-open";
    if (const char* browser = std::getenv("BROWSER"); browser != nullptr && *browser != '\0') {
        program = browser;
        // Only the part before the first ':' is kept, so BROWSER=firefox:chromium runs firefox.
        // G_SPAWN_SEARCH_PATH then looks the program up in PATH.
        program = program.substr(0, program.find(':'));
    }
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    GError* error = nullptr;
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL);
    if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error)) {
        std::string message = error != nullptr ? error->message : "cannot start " + program;
        g_clear_error(&error);
        throw std::runtime_error(message);
    }
}

}  // namespace quorvel::desktop
