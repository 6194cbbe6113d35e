/*
 * Maps a file name's extension to a content type, using a table read once, on the first call, from
 * /etc/mime.types. When that file cannot be read, the table is empty and every lookup gives
 * nothing.
 */
#include "common/mime_types.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "common/ascii.h"

namespace quorvel {
namespace {

std::unordered_map<std::string, std::string> load_table() {
    std::unordered_map<std::string, std::string> table;
    std::ifstream in("/etc/mime.types");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string type, ext;
        if (!(words >> type)) continue;
        while (words >> ext) table.emplace(ext, type);  // first mention wins
    }
    return table;
}

}  // namespace

std::optional<std::string> guess_mime_type(const std::string& filename) {
    static const auto table = load_table();
    auto dot = filename.rfind('.');
    auto slash = filename.find_last_of("/\\");
    // A dot before the last separator belongs to a folder, so dir.d/readme has no extension.
    // archive.tar.gz looks up gz.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    // The extension is lowercased, so REPORT.PDF finds pdf.
    const std::string ext = ascii_lower(filename.substr(dot + 1));
    auto it = table.find(ext);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace quorvel
