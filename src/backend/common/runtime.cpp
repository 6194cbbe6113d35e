/*
 * Works out once, on first use, where the running program sits and where its read-only resources
 * live, and builds resource paths from that. detect() tries an installed layout first, then a
 * build inside a checkout, then the source folder fixed at build time. A configured override
 * replaces whichever of these was found.
 */
#include "common/runtime.h"

#include <cstdlib>
#include <system_error>

#include "config/settings.h"

#ifndef QUORVEL_SOURCE_DIR
#define QUORVEL_SOURCE_DIR "."
#endif
#ifndef QUORVEL_RESOURCE_SUBDIR
#define QUORVEL_RESOURCE_SUBDIR "share/quorvel"
#endif

namespace fs = std::filesystem;

namespace quorvel {
namespace {

fs::path executable_path() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, a guess under the current directory is used.
    return ec ? fs::current_path() / "quorvel" : exe;
}

RuntimeInfo detect() {
    RuntimeInfo info;
    info.executable = executable_path();
    const fs::path exe_dir = info.executable.parent_path();
    const fs::path installed = exe_dir.parent_path() / QUORVEL_RESOURCE_SUBDIR;
    std::error_code ec;
    // The layout counts as installed only when the program sits in a bin folder next to a resource
    // folder that holds migrations.
    if (exe_dir.filename() == "bin" && fs::is_directory(installed / "migrations", ec)) {
        info.packaged = true;
        info.resource_dir = installed;
    } else if (fs::is_directory(exe_dir.parent_path() / "src/backend/persistence/migrations", ec)) {
        // build/quorvel inside a checkout: resources are the checkout's own folders.
        info.resource_dir = exe_dir.parent_path();
    } else {
        info.resource_dir = QUORVEL_SOURCE_DIR;
    }
    if (const auto& override_dir = settings().resource_dir_override) info.resource_dir = *override_dir;
    return info;
}

}  // namespace

const RuntimeInfo& runtime() {
    // The result is computed on the first call and kept. Because detect() reads settings(), that
    // first call reads the environment too.
    static const RuntimeInfo info = detect();
    return info;
}

fs::path migrations_dir() {
    const auto& rt = runtime();
    return rt.packaged ? rt.resource_dir / "migrations"
                       : rt.resource_dir / "src/backend/persistence/migrations";
}

fs::path react_build_dir() {
    // A front-end build elsewhere (its own tests, a developer's second checkout).
    if (const char* dir = std::getenv("QUORVEL_WEB_DIR"); dir != nullptr && *dir != '\0') return dir;
    const auto& rt = runtime();
    return rt.packaged ? rt.resource_dir / "react_build" : rt.resource_dir / "src/web/html/react/dist";
}

fs::path fonts_dir() {
    return runtime().resource_dir / "assets/fonts";
}

}  // namespace quorvel
