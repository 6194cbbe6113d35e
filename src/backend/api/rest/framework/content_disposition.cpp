/*
 * Builds Content-Disposition values: a sanitized quoted name, plus a percent-encoded filename*
 * only when some byte is 0x80 or above.
 */
#include "api/rest/framework/content_disposition.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace quorvel::http {
namespace {

std::string disposition(const char* type, const std::string& filename) {
    std::string plain;
    bool ascii = true;
    for (unsigned char c : filename) {
        if (c >= 0x80) ascii = false;
        // Control bytes, DEL, non-ASCII bytes, quotes and backslashes become '_'; for example,
        // "é.pdf" gives "__.pdf", with each of its two UTF-8 bytes replaced.
        plain += (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
    }
    std::string header = std::string(type) + "; filename=\"" + plain + "\"";
    if (!ascii) {
        std::string encoded;
        for (unsigned char c : filename) {
            if (std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos) {
                encoded += static_cast<char>(c);
            } else {
                char buf[4];
                // Each byte outside the letters, digits and listed marks becomes %XX, so é becomes
                // %C3%A9; buf holds those three characters and the terminator.
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                encoded += buf;
            }
        }
        header += "; filename*=UTF-8''" + encoded;
    }
    return header;
}

}  // namespace

std::string attachment_disposition(const std::string& filename) { return disposition("attachment", filename); }

std::string inline_disposition(const std::string& filename) { return disposition("inline", filename); }

}  // namespace quorvel::http
