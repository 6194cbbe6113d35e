#pragma once

#include <string>

#include "desktop_app/window/window_module.h"

namespace quorvel::desktop {

// The window module beside the program (build tree) or in <prefix>/lib/quorvel (installed),
// loaded once; null with the reason in `why` when it cannot be loaded.
WindowToolkit* window_toolkit(std::string& why);

}  // namespace quorvel::desktop
