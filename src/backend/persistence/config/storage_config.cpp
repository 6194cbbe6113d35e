/*
 * Works out where the program keeps its files: the base directory comes from the override setting,
 * else the installed location, else the working directory, and the data, temp and database paths
 * are all derived from it.
 */
#include "persistence/config/storage_config.h"

#include <cstdlib>
#include <stdexcept>

#include "common/runtime.h"
#include "config/settings.h"

namespace fs = std::filesystem;

namespace quorvel {

fs::path get_app_data_dir() {
    const char* home = std::getenv("HOME");
    // Without HOME the base becomes ./.quorvel, relative to the working directory.
    return fs::path(home != nullptr ? home : ".") / ".quorvel";
}

fs::path resolve_base_dir() {
    if (const auto& override_dir = settings().base_dir_override) return *override_dir;
    if (runtime().packaged) return get_app_data_dir();
    return fs::current_path();
}

// With no business directory the database is data/quorvel.db under the base; businesses_dir is the
// same folder as data_dir.
StorageConfig::StorageConfig(std::optional<fs::path> business)
    : business_dir(std::move(business)),
      base_dir(resolve_base_dir()),
      data_dir(base_dir / "data"),
      temp_dir(base_dir / "tmp"),
      businesses_dir(data_dir),
      legacy_database_path(base_dir / "quorvel.db"),
      database_path((business_dir ? *business_dir : data_dir) / "quorvel.db") {}

BaseConfig make_base_config() {
    const fs::path build = react_build_dir();
    return BaseConfig{StorageConfig(), StaticFilesConfig{(build / "assets").string(), build.string()}};
}

}  // namespace quorvel
