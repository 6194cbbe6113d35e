#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "common/ascii.h"

namespace quorvel {

// Header names compare without regard to case, as HTTP has them.
struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using HTTPHeaders = std::map<std::string, std::string, HeaderNameLess>;

// A body is text (UTF-8, invalid sequences already replaced by U+FFFD) for textual content types,
// and the bytes as received for anything else.
using HTTPText = std::string;
using HTTPBytes = std::vector<std::uint8_t>;
using HTTPBody = std::variant<HTTPText, HTTPBytes>;

// What a server answered. Every status is an answer; judging it is the caller's business.
struct HTTPResponse {
    int status_code = 0;  // 0 when the answer carried none
    HTTPHeaders headers;
    HTTPBody body = HTTPBytes{};

    bool is_text() const { return std::holds_alternative<HTTPText>(body); }
    // Throw std::bad_variant_access when the body is of the other kind.
    const HTTPText& text() const { return std::get<HTTPText>(body); }
    const HTTPBytes& bytes() const { return std::get<HTTPBytes>(body); }
};

inline bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return ascii_lower(a) < ascii_lower(b);
}

}  // namespace quorvel
