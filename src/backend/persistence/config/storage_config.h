#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// Base directory of an installed program on this system (~/.quorvel on Linux).
std::filesystem::path get_app_data_dir();

// The base directory in force: QUORVEL_BASE_DIR, else by run mode (installed or source tree).
std::filesystem::path resolve_base_dir();

// Storage paths; building one has no side effects.
struct StorageConfig {
    explicit StorageConfig(std::optional<std::filesystem::path> business_dir = std::nullopt);

    std::optional<std::filesystem::path> business_dir;
    std::filesystem::path base_dir;
    std::filesystem::path data_dir;
    // The program's own temporary files; cleared at every start.
    std::filesystem::path temp_dir;
    std::filesystem::path businesses_dir;
    std::filesystem::path legacy_database_path;
    std::filesystem::path database_path;
};

struct StaticFilesConfig {
    std::string static_path;     // the front-end build's assets folder
    std::string templates_path;  // the front-end build folder (holds index.html)
};

// Start-up configuration, safe to build before any database exists.
struct BaseConfig {
    StorageConfig storage;
    StaticFilesConfig static_files;
};

BaseConfig make_base_config();

}  // namespace quorvel
