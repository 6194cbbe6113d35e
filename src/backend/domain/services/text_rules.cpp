/*
 * Small byte-level helpers on std::string: trimming ASCII whitespace at both ends, counting UTF-8
 * characters and upper-casing only ASCII letters.
 */
#include "domain/services/text_rules.h"

namespace quorvel {

std::string trim_blanks(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    // Empty or all-blank text returns "" here, before last is computed.
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

size_t utf8_length(const std::string& text) {
    size_t n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string to_upper_ascii(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace quorvel
