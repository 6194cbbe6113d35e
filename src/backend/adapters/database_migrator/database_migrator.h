#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// Brings one database file to the newest schema. Upgrade steps are the numbered SQL files
// (NNNN_name.sql) of the migrations folder; the number of the last step applied is kept in the
// file itself (PRAGMA user_version), so a copied or restored file upgrades correctly.
class DatabaseMigrator {
public:
    explicit DatabaseMigrator(std::string db_url);
    DatabaseMigrator(std::string db_url, std::filesystem::path steps_dir);

    void run_migrations();

    struct Step {
        int version;
        std::filesystem::path file;
    };
    // The steps in order; throws when the folder is missing or numbering has gaps.
    static std::vector<Step> load_steps(const std::filesystem::path& dir);

private:
    void upgrade();
    std::string db_url_;
    std::filesystem::path steps_dir_;
};

// The file path of a sqlite:/// URL.
std::filesystem::path path_from_sqlite_url(const std::string& url);

}  // namespace quorvel
