#pragma once

#include <memory>
#include <string>

// The desktop window lives in a module of its own (libquorvel_window.so), loaded only when a
// window is to be shown: the headless program never loads the window toolkit and web view.

namespace quorvel::desktop {

struct WindowOptions {
    std::string url;  // the server's root, shown in the window
    int port = 8000;  // where the bridge's relative URLs are fetched from
    std::string icon;  // the window's icon file
};

// The main window: the front end in a web view, with the `FileAPI` bridge for page script.
class Window {
public:
    virtual ~Window() = default;
    // The window loop, on the thread that opened the display; returns once the window closed
    // and the bridge calls still running have answered (at most 5 seconds more).
    virtual void run() = 0;
    // Asks the window to close; callable from any thread.
    virtual void close() = 0;
};

class WindowToolkit {
public:
    virtual ~WindowToolkit() = default;
    // Connects to the display; false when there is none (no X11 or Wayland session).
    virtual bool open_display() = 0;
    // Needs open_display() first. Throws when the window or its web view cannot be made.
    virtual std::unique_ptr<Window> create_window(const WindowOptions& options) = 0;
    // A modal error box with no window behind it. Throws when it cannot be shown.
    virtual void show_error_dialog(const std::string& title, const std::string& text) = 0;
};

// The module's one entry point, looked up by this name.
inline constexpr const char* kWindowToolkitSymbol = "quorvel_window_toolkit";
using WindowToolkitEntry = WindowToolkit* (*)();

}  // namespace quorvel::desktop
