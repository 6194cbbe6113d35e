#pragma once

#include <string>

namespace quorvel::http {

// `attachment; filename="..."`: a quoted ASCII name every client reads, plus the exact name in
// RFC 5987 form when it is not plain ASCII.
std::string attachment_disposition(const std::string& filename);
// The same for a file the browser shows in place: `inline; filename="..."`.
std::string inline_disposition(const std::string& filename);

}  // namespace quorvel::http
