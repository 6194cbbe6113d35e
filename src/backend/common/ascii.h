#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Case mapping of ASCII letters only, for codes, formats and file extensions; other bytes
// (UTF-8 included) pass unchanged whatever the process locale.
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace quorvel
