#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

// Removes blanks at both ends.
std::string trim_blanks(const std::string& text);
// Number of characters of a UTF-8 text.
std::size_t utf8_length(const std::string& text);
// ASCII letters to upper case; other characters unchanged.
std::string to_upper_ascii(std::string text);

}  // namespace quorvel
