/*
 * Runs the application. start_server builds the business registry, cloud account and HTTP
 * application, registers the routes and starts the API server. run then either shows a desktop
 * window over the server's page or, without one, waits for SIGINT or SIGTERM. run blocks both
 * signals first, so they are taken only through sigtimedwait, in serve_headless or in run_window's
 * watcher thread, each polling every 200 ms. A failure to start the server or create the window is
 * logged as fatal and gives exit code 1, and after either outcome the server is stopped before run
 * returns.
 */
#include "desktop_app/desktop_app.h"

#include <csignal>
#include <ctime>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "adapters/backup/data_backup.h"
#include "adapters/business_registry/business_registry.h"
#include "api/rest/dependencies/cloud_auth.h"
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/main/api_server.h"
#include "api/rest/main/http_application.h"
#include "api/rest/routers/routers.h"
#include "common/log.h"
#include "common/runtime.h"
#include "desktop_app/window_loader.h"
#include "persistence/database/active_database_manager.h"

namespace quorvel {
namespace {

// The 60-character '=' rule printed between log sections.
const std::string kRule(60, '=');
// Each sigtimedwait call waits 200 ms, so the loops recheck server state or the closed flag at
// least that often.
constexpr timespec kSignalTick{0, 200'000'000};

sigset_t stop_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Writes an empty log line, then text.
void blank_then(const std::string& text) {
    log::line("");
    log::line(text);
}

}  // namespace

// Registers the same routers as start_server on a bare router, then describes them as JSON
// indented by two spaces.
std::string openapi_text() {
    http::Router router;
    // The registry opens its database on first use only, and describing routes never uses it.
    BusinessRegistry registry(std::filesystem::path(), db::get_manager());
    auto cloud = deps::make_cloud_account();
    http::AppServices services{registry, *cloud};
    http::register_routers(router, services);
    return http::api_description(router).dump(2) + "\n";
}

DesktopApp::DesktopApp(LaunchOptions options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() { stop_server(); }

void DesktopApp::start_server() {
    // The window's page must not see development mode through the argument list.
    auto& args = options_.args;
    // Only the first "--dev" is removed; dev_mode_requested below reads args after the removal.
    if (auto it = std::find(args.begin(), args.end(), "--dev"); it != args.end()) args.erase(it);

    const BaseConfig& config = deps::get_base_config();
    // Before anything makes the data directory: an interrupted restore may have left it aside.
    recover_interrupted_restore(config.storage.base_dir);
    // The registry is made after the restore check, over the configured data directory.
    registry_ = std::make_unique<BusinessRegistry>(config.storage.base_dir, db::get_manager());
    app_ = std::make_unique<http::HttpApplication>(config, http::dev_mode_requested(args));
    cloud_ = deps::make_cloud_account();
    http::AppServices services{*registry_, *cloud_};
    http::register_routers(app_->router(), services);
    // Runs the registry's business start-up when the application starts. registry_ is declared
    // before app_, so it outlives the application that holds this callback.
    app_->on_startup([this] { registry_->run_business_startup(); });

    server_ = std::make_unique<http::ApiServer>(*app_, options_.port);
    server_->start();
    // Headless callers want a definite answer: wait for start-up to finish or fail.
    const int attempts = options_.headless ? 600 : 50;
    if (!server_->wait_until_ready(attempts)) {
        // A recorded start-up failure is thrown as its own message.
        if (auto failure = server_->failure()) throw std::runtime_error(*failure);
        if (options_.headless) throw std::runtime_error("the server did not answer on its port");
    }
}

void DesktopApp::stop_server() {
    if (server_) server_->stop();
}

// Each sigtimedwait returns a stop signal or, after 200 ms with none, falls through to check
// whether the server has finished. Returns 0 on a signal and 1 when the server stopped by itself.
int DesktopApp::serve_headless() {
    const std::string url = "http://127.0.0.1:" + std::to_string(server_->port());
    log::line("Serving at " + url + " (no window; stop with Ctrl+C)");
    const sigset_t signals = stop_signals();
    while (true) {
        int sig = sigtimedwait(&signals, nullptr, &kSignalTick);
        if (sig == SIGINT || sig == SIGTERM) {
            log::line("");
            blank_then("Shutdown requested...");
            return 0;
        }
        if (server_->finished()) {
            log::line("✗ Server stopped: " + server_->failure().value_or("unknown reason"));
            return 1;
        }
    }
}

std::unique_ptr<desktop::Window> DesktopApp::create_window(desktop::WindowToolkit& toolkit) {
    const int port = server_->port();
    return toolkit.create_window(desktop::WindowOptions{.url = "http://127.0.0.1:" + std::to_string(port),
                                                        .port = port,
                                                        .icon = runtime().resource_dir / "assets/icons/quorvel.svg"});
}

int DesktopApp::run_window(desktop::Window& window) {
    log::line("Close the window to exit the application.");
    log::line(kRule);
    // Ctrl+C in the terminal closes the window as the user would.
    std::atomic<bool> closed{false};
    // Captures closed and window by reference; the join below keeps both alive until the thread
    // ends.
    std::thread watcher([&] {
        const sigset_t signals = stop_signals();
        while (!closed) {
            int sig = sigtimedwait(&signals, nullptr, &kSignalTick);
            if (sig == SIGINT || sig == SIGTERM) {
                log::line("");
                blank_then("Shutdown requested...");
                // Closing the window makes window.run return on the main thread.
                window.close();
            }
        }
    });
    window.run();
    // Set however the window was closed; the watcher sees it within one 200 ms tick and ends.
    closed = true;
    watcher.join();
    return 0;
}

int DesktopApp::run() {
    // Signals are taken by sigtimedwait; no other thread may receive them.
    const sigset_t signals = stop_signals();
    // Blocked before any thread starts, so threads created later inherit the mask.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const auto& rt = runtime();
    log::line(kRule);
    log::line("Starting Quorvel Desktop App...");
    log::line(kRule);
    log::line("Runtime: C++ " + std::to_string(__cplusplus) + ", " + __VERSION__);
    log::line("Resource search path: " + rt.resource_dir.string());
    log::line("Executable: " + rt.executable.string());
    log::line(std::string("Packaged: ") + (rt.packaged ? "yes" : "no"));
    if (rt.packaged) log::line("Resource directory: " + rt.resource_dir.string());
    log::line(kRule);

    int code = 0;
    // The inner handlers log which stage failed and rethrow to this outer one, which logs the
    // fatal error and sets code 1.
    try {
        blank_then("[1/3] Initializing server...");
        try {
            start_server();
            log::line("✓ Server started successfully on port " + std::to_string(server_->port()));
        } catch (const std::exception& e) {
            log::line(std::string("✗ Server startup failed: ") + e.what());
            throw;
        }
        std::string no_window;
        // In headless mode no toolkit is looked up; otherwise a null toolkit comes with its reason
        // in no_window.
        desktop::WindowToolkit* toolkit = options_.headless ? nullptr : desktop::window_toolkit(no_window);
        if (options_.headless) {
            code = serve_headless();
        } else if (toolkit == nullptr) {
            log::line("The window cannot be shown (" + no_window + "): serving without a window.");
            code = serve_headless();
        } else if (!toolkit->open_display()) {
            log::line("No display found: serving without a window.");
            code = serve_headless();
        } else {
            blank_then("[2/3] Creating desktop window...");
            std::unique_ptr<desktop::Window> window;
            try {
                window = create_window(*toolkit);
                log::line("✓ Window created successfully");
            } catch (const std::exception& e) {
                log::line(std::string("✗ Window creation failed: ") + e.what());
                throw;
            }
            blank_then("[3/3] Starting webview...");
            log::line("Application ready!");
            code = run_window(*window);
        }
    } catch (const std::exception& e) {
        log::line(kRule);
        log::line("FATAL ERROR:");
        log::line(kRule);
        log::line(std::string("Error: ") + e.what());
        log::line(kRule);
        code = 1;
        // A packaged run waits 10 seconds before stopping the server and returning.
        if (rt.packaged) {
            blank_then("Exiting in 10 seconds...");
            std::this_thread::sleep_for(std::chrono::seconds(10));
        }
    }
    // Reached after the window or headless wait ends and after a fatal error. stop_server checks
    // server_, which is null if start-up failed before it was created.
    blank_then("Stopping server...");
    stop_server();
    log::line("Application closed.");
    return code;
}

}  // namespace quorvel
