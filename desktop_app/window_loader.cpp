/*
 * Finds the window module next to the program or under the install prefix, loads it with dlopen
 * and asks its entry point for the toolkit. window_toolkit runs this search once, through a
 * function-local static, and every later call gets the same toolkit or the same failure reason
 * without a retry.
 */
#include "desktop_app/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "common/runtime.h"

namespace quorvel::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleFile = "libquorvel_window.so";

struct Loaded {
    WindowToolkit* toolkit = nullptr;
    std::string why;
};

Loaded load() {
    const fs::path exe_dir = runtime().executable.parent_path();
    // For a program at /usr/bin/quorvel the candidates are /usr/bin/libquorvel_window.so and then
    // /usr/lib/quorvel/libquorvel_window.so. The first one that loads and exports the entry wins,
    // and `why` ends up holding the last failure.
    const std::vector<fs::path> candidates{exe_dir / kModuleFile, exe_dir.parent_path() / "lib/quorvel" / kModuleFile};
    std::string why = "no " + std::string(kModuleFile) + " beside the program";
    for (const auto& path : candidates) {
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;
        // Kept loaded for the life of the process: the toolkit's threads and handlers live in it.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            why = dlerror();
            continue;
        }
        auto entry = reinterpret_cast<WindowToolkitEntry>(dlsym(module, kWindowToolkitSymbol));
        if (entry == nullptr) {
            why = path.string() + " has no " + kWindowToolkitSymbol;
            continue;
        }
        return {entry(), ""};
    }
    return {nullptr, why};
}

}  // namespace

WindowToolkit* window_toolkit(std::string& why) {
    static const Loaded loaded = load();
    why = loaded.why;
    return loaded.toolkit;
}

}  // namespace quorvel::desktop
