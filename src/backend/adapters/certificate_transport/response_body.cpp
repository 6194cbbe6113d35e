/*
 * Decodes response bodies: textual content types become UTF-8 text with each malformed sequence
 * replaced by U+FFFD, and anything else stays raw bytes.
 */
#include "adapters/certificate_transport/response_body.h"

#include "common/ascii.h"

namespace quorvel::pkcs11 {

std::string utf8_with_replacements(const std::string& bytes) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // How many continuation bytes follow the lead, and the range the first of them must
        // fall in (the narrower ranges shut out overlong forms, surrogates and code points past
        // U+10FFFF).
        int needed = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) needed = 1;
        else if (lead == 0xE0) needed = 2, low = 0xA0;
        else if (lead == 0xED) needed = 2, high = 0x9F;
        else if (lead >= 0xE1 && lead <= 0xEF) needed = 2;
        else if (lead == 0xF0) needed = 3, low = 0x90;
        else if (lead == 0xF4) needed = 3, high = 0x8F;
        else if (lead >= 0xF1 && lead <= 0xF3) needed = 3;
        else {
            // Bytes C0, C1, F5 to FF and stray continuation bytes 80 to BF can never start a
            // sequence, so each becomes one replacement.
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        int got = 0;
        while (got < needed && j < n) {
            const auto c = static_cast<unsigned char>(bytes[j]);
            if (c < low || c > high) break;
            // Only the first continuation byte has the narrowed range; every later one may be any
            // byte from 80 to BF.
            low = 0x80, high = 0xBF;
            ++j, ++got;
        }
        // A bad or cut-short sequence yields one replacement for the lead and the continuation
        // bytes accepted so far, and scanning resumes at the byte that failed: "\xE2\x82A" gives
        // U+FFFD followed by "A".
        if (got == needed) out.append(bytes, i, j - i);
        else out += kReplacement;
        i = j;
    }
    return out;
}

HTTPBody response_body(std::string raw, const std::string& content_type) {
    // The type is matched by substring on the lower-cased value, so "text/html; charset=..."
    // counts as text; the charset is never read, and every textual body is decoded as UTF-8.
    const std::string type = ascii_lower(content_type);
    const bool textual = type.find("text/") != std::string::npos ||
                         type.find("application/json") != std::string::npos ||
                         type.find("application/xml") != std::string::npos;
    if (textual) return HTTPText(utf8_with_replacements(raw));
    return HTTPBytes(raw.begin(), raw.end());
}

}  // namespace quorvel::pkcs11
