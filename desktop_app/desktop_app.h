#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

namespace http {
class ApiServer;
class HttpApplication;
}  // namespace http
class BusinessRegistry;
class CloudAccount;
namespace desktop {
class Window;
class WindowToolkit;
}

struct LaunchOptions {
    bool headless = false;  // serve without a window until SIGINT/SIGTERM
    int port = 8000;        // 0 picks a free port
    std::vector<std::string> args;
};

// The OpenAPI description the server publishes at /api/openapi.json, as indented JSON text
// ending with a newline. Builds the route table only: no database, file or directory is touched.
std::string openapi_text();

// The application's life: the HTTP server on its own thread, then either the desktop window
// or (headless, or when there is no display) waiting for a stop signal; last, the server is
// stopped.
class DesktopApp {
public:
    explicit DesktopApp(LaunchOptions options);
    ~DesktopApp();

    // Returns the process exit code.
    int run();
    void start_server();
    // The main window over the server's root page, with the file bridge for page script.
    std::unique_ptr<desktop::Window> create_window(desktop::WindowToolkit& toolkit);
    void stop_server();

private:
    int serve_headless();
    int run_window(desktop::Window& window);

    LaunchOptions options_;
    std::unique_ptr<BusinessRegistry> registry_;
    std::unique_ptr<CloudAccount> cloud_;
    std::unique_ptr<http::HttpApplication> app_;
    std::unique_ptr<http::ApiServer> server_;
};

}  // namespace quorvel
