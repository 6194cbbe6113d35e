#pragma once

#include <string>

namespace quorvel::desktop {

// Hands the URL to the program named by $BROWSER (its first entry) or else to xdg-open, as
// one argument and without a shell; returns once it started. Throws when it cannot start.
void open_in_system_browser(const std::string& url);

}  // namespace quorvel::desktop
