#pragma once

#include <filesystem>

namespace quorvel {

// Where this program runs from: an installed ("packaged") build or a build inside the source tree.
struct RuntimeInfo {
    std::filesystem::path executable;
    bool packaged = false;
    // Packaged: <prefix>/share/quorvel. Source tree: the repository root.
    std::filesystem::path resource_dir;
};

const RuntimeInfo& runtime();

// Read-only resources that ship with the program.
std::filesystem::path migrations_dir();
std::filesystem::path react_build_dir();
std::filesystem::path fonts_dir();

}  // namespace quorvel
