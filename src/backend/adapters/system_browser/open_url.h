#pragma once

#include <string>

namespace quorvel {

// Shows the URL in the user's browser: the command named by $BROWSER when it is set, else
// xdg-open, run directly with the URL as its only argument (never through a shell). Returns at
// once; throws when the command cannot be started.
void open_in_browser(const std::string& url);

}  // namespace quorvel
