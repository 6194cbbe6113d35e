/*
 * Builds JSON text by appending straight to a string the caller owns, with no tree in between.
 * Every key and value first goes through separate(), which writes the comma between items; open()
 * and close() move a depth counter that may reach 64. Strings are scanned eight bytes at a time
 * and copied in runs, escaping only quotes, backslashes and control bytes. A string with malformed
 * UTF-8 is handed whole to the tree's serialiser instead. Matching each begin with its end, and
 * giving every object member a key, is left to the caller.
 */
#include "common/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "common/json.h"

namespace quorvel {
namespace {

// Length of the well-formed UTF-8 sequence that starts at p (a byte of 0x80 or above), or 0.
size_t utf8_sequence(const unsigned char* p, const unsigned char* end) {
    auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
    const unsigned char b = p[0];
    const size_t left = static_cast<size_t>(end - p);
    if (in(b, 0xC2, 0xDF)) return left >= 2 && in(p[1], 0x80, 0xBF) ? 2 : 0;
    if (in(b, 0xE0, 0xEF)) {
        if (left < 3) return 0;
        // Each lead byte narrows the range allowed for the second byte. E0 needs A0 or more and F0
        // needs 90 or more, which shuts out overlong forms. ED stops at 9F, which shuts out
        // surrogates, and F4 stops at 8F, which stays at or below U+10FFFF. For example E0 80 80
        // gives 0.
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        return in(p[1], lo, hi) && in(p[2], 0x80, 0xBF) ? 3 : 0;
    }
    if (in(b, 0xF0, 0xF4)) {
        if (left < 4) return 0;
        const unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        return in(p[1], lo, hi) && in(p[2], 0x80, 0xBF) && in(p[3], 0x80, 0xBF) ? 4 : 0;
    }
    // Continuation bytes 80 to BF, C0, C1 and F5 and above never start a valid sequence.
    return 0;
}

// Whether any of eight bytes may need more than copying: below 0x20, '"', '\\' or 0x80 and
// above. It may say yes for a word that needs nothing; the bytes are then looked at one by one.
bool may_need_escape(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
    auto has_zero_byte = [](std::uint64_t x) { return (x - ones) & ~x & high; };
    // Subtracting 0x20 from every byte sets the top bit of any byte that was below 0x20. The two
    // zero-byte tests set it where a byte equals '"' or '\\', and OR-ing w itself catches bytes of
    // 0x80 and above. Borrows running from one byte into the next can only add false alarms.
    return ((w - ones * 0x20) | has_zero_byte(w ^ (ones * '"')) | has_zero_byte(w ^ (ones * '\\')) | w) & high;
}

}  // namespace

// A value right after its key takes no comma and clears the flag. Otherwise only the first item at
// the current depth goes without one. So begin_object, then member a, then member b gives
// {"a":..,"b":..}.
void JsonWriter::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_[depth_]) out_ += ',';
    first_[depth_] = false;
}

void JsonWriter::open(char bracket) {
    separate();
    // first_ holds one flag for each depth from 0 to 64, so a 65th nested bracket would have no
    // flag and the writer throws instead.
    if (depth_ == kMaxDepth) throw std::length_error("JSON nested too deeply");
    out_ += bracket;
    // The new level starts with no items, so its first member or element gets no comma.
    first_[++depth_] = true;
}

// No separate() here: the closing bracket follows the last item directly.
void JsonWriter::close(char bracket) {
    --depth_;
    out_ += bracket;
}

JsonWriter& JsonWriter::begin_object() {
    open('{');
    return *this;
}
JsonWriter& JsonWriter::end_object() {
    close('}');
    return *this;
}
JsonWriter& JsonWriter::begin_array() {
    open('[');
    return *this;
}
JsonWriter& JsonWriter::end_array() {
    close(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    // The name is escaped like any string value, so keys taken from outside data come out as valid
    // JSON.
    string(name);
    out_ += ':';
    after_key_ = true;
    return *this;
}

void JsonWriter::plain_key(std::string_view name) {
    separate();
    const size_t at = out_.size();
    // The string grows by the name plus two quotes and a colon, all written in place with no
    // escaping. The member() overload for string literals is what calls this.
    out_.resize(at + name.size() + 3);
    char* p = out_.data() + at;
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p[name.size()] = '"';
    p[name.size() + 1] = ':';
    after_key_ = true;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    string(text);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    char buf[24];
    // 24 bytes hold the 20 characters of the longest value, -9223372036854775808. to_chars returns
    // the end of what it wrote.
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, number).ptr);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    // NaN and the infinities have no JSON form and are written as null.
    if (!std::isfinite(number)) {
        out_ += "null";
        return *this;
    }
    // The tree's own shortest form, so that both serialisations agree to the byte.
    char buf[64];
    out_.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, number));
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

void JsonWriter::string(std::string_view text) {
    // What each byte needs: 0 copied as it is, 1 escaped, 2 the start of a multi-byte character.
    static constexpr auto kClass = [] {
        std::array<unsigned char, 256> c{};
        for (int b = 0; b < 0x20; ++b) c[b] = 1;
        c['"'] = c['\\'] = 1;
        for (int b = 0x80; b < 0x100; ++b) c[b] = 2;
        return c;
    }();
    static constexpr char kHex[] = "0123456789abcdef";
    // The bytes are read as unsigned so that they index the class table and the hex digits from 0
    // to 255.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // start marks where this string began, opening quote included, so the fallback can take back
    // everything written for it.
    const size_t start = out_.size();
    out_ += '"';
    const auto* run = p;  // bytes copied as they are, written in one go
    while (p < end) {
        // The word is read with memcpy because p need not be aligned. A word with nothing to
        // escape simply stays in the pending run.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (!may_need_escape(word)) {
                p += 8;
                continue;
            }
        }
        const unsigned char kind = kClass[*p];
        if (kind == 0) {
            ++p;
            continue;
        }
        if (kind == 2) {
            const size_t n = utf8_sequence(p, end);
            if (n == 0) {
                // Malformed text is rare: the tree's serialiser decides what replaces it.
                out_.resize(start);
                // The whole string is serialised again by the tree, with replace as the error
                // handler, so bad bytes are replaced instead of raising an exception.
                out_ += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
                return;
            }
            p += n;
            continue;
        }
        // The unchanged bytes before this one are flushed first, then its escape is written.
        out_.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        const unsigned char c = *p;
        char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        size_t length = 2;
        switch (c) {
            case '"': escaped[1] = '"'; break;
            case '\\': escaped[1] = '\\'; break;
            case '\b': escaped[1] = 'b'; break;
            case '\t': escaped[1] = 't'; break;
            case '\n': escaped[1] = 'n'; break;
            case '\f': escaped[1] = 'f'; break;
            case '\r': escaped[1] = 'r'; break;
            // Only the seven bytes above have a two-character form. Every other control byte keeps
            // the six-character form.
            default: length = 6;
        }
        out_.append(escaped, length);
        // The run of copied bytes starts again just after the escaped byte.
        run = ++p;
    }
    // Whatever is left since the last escape is written here, or the whole text when nothing
    // needed escaping.
    out_.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    out_ += '"';
}

}  // namespace quorvel
