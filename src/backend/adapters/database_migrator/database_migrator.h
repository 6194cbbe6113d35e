#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// Brings one database file to the newest schema. Upgrade steps are the numbered SQL files
// (NNNN_name.sql) of the migrations folder, applied in number order. Which steps a file has
// received is kept in the file itself (table schema_migrations), so a copied or restored file
// upgrades correctly, and a step merged later with a lower number is still applied.
class DatabaseMigrator {
public:
    explicit DatabaseMigrator(std::string db_url);
    DatabaseMigrator(std::string db_url, std::filesystem::path steps_dir);

    void run_migrations();

    struct Step {
        int version;
        std::filesystem::path file;
    };
    // The steps in order; throws when the folder is missing or a number is used twice.
    static std::vector<Step> load_steps(const std::filesystem::path& dir);

private:
    void upgrade();
    std::string db_url_;
    std::filesystem::path steps_dir_;
};

// The file path of a sqlite:/// URL.
std::filesystem::path path_from_sqlite_url(const std::string& url);

}  // namespace quorvel
