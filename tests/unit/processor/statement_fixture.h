#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace quorvel::testing {

// Statement files written byte for byte into a temporary folder.
class StatementFiles {
public:
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        const auto path = dir_.path() / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace quorvel::testing
