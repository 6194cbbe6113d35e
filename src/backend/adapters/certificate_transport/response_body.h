#pragma once

#include <string>

#include "domain/models/certificates/http_response.h"

namespace quorvel::pkcs11 {

// Text for textual content types ("text/", JSON, XML), bytes for anything else.
HTTPBody response_body(std::string raw, const std::string& content_type);

// UTF-8 with each maximal invalid sequence replaced by one U+FFFD.
std::string utf8_with_replacements(const std::string& bytes);

}  // namespace quorvel::pkcs11
