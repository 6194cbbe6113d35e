#pragma once

#include <optional>
#include <string>

namespace quorvel {

// Content type for a file name's extension, from the system's table (/etc/mime.types).
std::optional<std::string> guess_mime_type(const std::string& filename);

}  // namespace quorvel
