/*
 * Parses the command line into launch options, runs the desktop application and turns its outcome
 * into the process exit code. Arguments are read in one pass. Each one is copied into
 * options.args, and --port takes the following argument with it. --print-openapi, --help and any
 * unknown argument end the process before anything starts. Only the packaged program sends its
 * output to a log file, and only there is a start-up failure also shown in a native error dialog.
 * Every path that reaches the end flushes both streams and closes the log.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "common/allocator.h"
#include "common/runtime.h"
#include "desktop_app/desktop_app.h"
#include "desktop_app/window_loader.h"

namespace {

void usage() {
    std::fputs(
        "Usage: quorvel [--headless] [--port N] [--dev] [--print-openapi]\n"
        "  --headless       serve the API and front end without opening a window (stop with Ctrl+C)\n"
        "  --port N         listen on 127.0.0.1:N instead of 8000 (0 picks a free port)\n"
        "  --dev            the home page sends the browser to the front end's development server\n"
        "  --print-openapi  write the API's OpenAPI description to standard output and exit\n",
        stderr);
}

// The installed program writes its output to ~/.quorvel/app.log, replaced at every start.
std::FILE* redirect_output_to_log() {
    // With HOME unset the log goes under the working directory, as ./.quorvel/app.log.
    const char* home = std::getenv("HOME");
    try {
        const std::filesystem::path dir = std::filesystem::path(home ? home : ".") / ".quorvel";
        // Throws on failure but not when the folder already exists; the catch below then leaves
        // output on the console.
        std::filesystem::create_directory(dir);
        const std::filesystem::path file = dir / "app.log";
        std::FILE* log = std::fopen(file.c_str(), "w");
        if (log == nullptr) throw std::runtime_error("cannot open " + file.string());
        // Flushed before the descriptors are switched, so text already buffered for the console is
        // not written into the log afterwards.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(::fileno(log), STDOUT_FILENO);
        ::dup2(::fileno(log), STDERR_FILENO);
        // Once it points at a file, stdout would be fully buffered; line buffering writes each
        // line to the log as soon as it ends.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        std::printf("Logging to: %s\n", file.c_str());
        // Returned so main can close it at exit; descriptors 1 and 2 now both refer to this file.
        return log;
    } catch (const std::exception& e) {
        // Reached only before the streams were switched, so this still goes to the original
        // stdout.
        std::printf("Could not create log file: %s\n", e.what());
        return nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    quorvel::tune_allocator();
    quorvel::LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        options.args.push_back(arg);
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--port" && i + 1 < argc) {
            options.args.push_back(argv[++i]);
            try {
                // std::stoi reads leading digits, so "80x" gives 80, while "abc" or a number
                // beyond int throws and becomes -1, which the range check rejects.
                options.port = std::stoi(argv[i]);
            } catch (...) {
                options.port = -1;
            }
            // 0 is accepted and means a free port.
            if (options.port < 0 || options.port > 65535) {
                std::fprintf(stderr, "Invalid port: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--print-openapi") {
            // Before any log redirection or start-up: the front end's type generator reads stdout.
            try {
                const std::string text = quorvel::openapi_text();
                std::fwrite(text.data(), 1, text.size(), stdout);
                // Exits with 1 when the flush fails, for example on a closed pipe.
                return std::fflush(stdout) == 0 ? 0 : 1;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Cannot describe the API: %s\n", e.what());
                return 1;
            }
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg != "--dev") {
            std::fprintf(stderr, "Unknown argument: %s\n", arg.c_str());
            usage();
            return 2;
        }
    }

    std::FILE* log = quorvel::runtime().packaged ? redirect_output_to_log() : nullptr;
    int code = 0;
    try {
        // Built inside the try, so a failing constructor also yields the fatal message and exit
        // code 1.
        quorvel::DesktopApp app(options);
        code = app.run();
    } catch (const std::exception& e) {
        std::printf("FATAL ERROR in main(): %s\n", e.what());
        std::fflush(stdout);
        code = 1;
        // The installed program has no console to read: say it in a dialog.
        if (quorvel::runtime().packaged) {
            try {
                std::string why;
                // Returns null and puts the reason into why when no toolkit is available.
                auto* toolkit = quorvel::desktop::window_toolkit(why);
                if (toolkit == nullptr) throw std::runtime_error(why);
                toolkit->show_error_dialog(
                    "Quorvel Error",
                    std::string("Failed to start:\n\n") + e.what() + "\n\nCheck ~/.quorvel/app.log for details");
            } catch (const std::exception& shown) {
                std::printf("Could not show error dialog: %s\n", shown.what());
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::seconds(10));
            }
        }
    }
    // Flushed before fclose so everything written so far reaches the log file.
    std::fflush(stdout);
    std::fflush(stderr);
    if (log != nullptr) std::fclose(log);
    return code;
}
