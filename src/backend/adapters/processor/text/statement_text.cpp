/*
 * Text and file helpers shared by the statement parsers: strict UTF-8 checking and repair,
 * Unicode-aware trimming, a strict decimal reader, and ways to read a file whole, in pieces, or
 * only its head or first line. utf8_sequence_length is the one UTF-8 rule used by the checker, the
 * dropping decoder and the piecewise file check. leading_blank serves both ends of trim. File
 * failures surface as FileReadError or std::runtime_error, depending on the function.
 */
#include "adapters/processor/text/statement_text.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "application/errors/errors.h"
#include "common/ascii.h"

namespace quorvel::statement_text {
namespace {

// Length of the valid UTF-8 sequence at the start of bytes, or 0 when it is not one.
std::size_t utf8_sequence_length(std::string_view bytes) {
    // Callers pass a non-empty view. Lead bytes C0, C1 and F5 to FF are refused: C0 and C1 could
    // only start overlong two-byte forms, and F5 and above would go past U+10FFFF.
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) return 1;
    std::size_t length;
    // Only the second byte's range depends on the lead. For example, E0 9F 80 is refused because
    // 9F is below A0; it would be a three-byte form of U+07C0.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the view counts as invalid. file_utf8_error handles this by
    // retrying such tails with the bytes that follow.
    if (bytes.size() < length) return 0;
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b1 < low || b1 > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return length;
}

// Length of the white-space character at the start of text, or 0.
std::size_t leading_blank(std::string_view text) {
    // text must be non-empty. One-byte blanks are space, tab through carriage return, and 0x1C to
    // 0x1F. 0x85 and 0xA0 count only as the pairs C2 85 and C2 A0, never as lone bytes.
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D) || (b0 >= 0x1C && b0 <= 0x1F)) return 1;
    if (b0 < 0x80 || text.size() < 2) return 0;
    const auto b1 = static_cast<unsigned char>(text[1]);
    if (b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0)) return 2;
    if (text.size() < 3) return 0;
    const auto b2 = static_cast<unsigned char>(text[2]);
    if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // U+1680
    if (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
        return 3;                                            // U+2000..200A, U+2028, U+2029, U+202F
    if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
    return 0;
}

// Length of the white-space character that ends text, or 0.
std::size_t trailing_blank(std::string_view text) {
    // Tries tails of one, two and three bytes; a tail counts only when leading_blank takes exactly
    // all of it. A text ending C2 A0 is found at length 2, while a lone trailing A0 is not a
    // blank.
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        auto tail = text.substr(text.size() - length);
        if (leading_blank(tail) == length) return length;
    }
    return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::size_t> utf8_error_position(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain ASCII runs are the common case: eight bytes at a time.
        while (i + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= bytes.size()) break;
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8_sequence_length(bytes.substr(i));
        // The position is that of the lead byte of the bad sequence, not of the byte inside it
        // that breaks it.
        if (length == 0) return i;
        i += length;
    }
    return std::nullopt;
}

std::optional<std::string> utf8_error(std::string_view bytes) {
    const auto position = utf8_error_position(bytes);
    if (!position) return std::nullopt;
    char text[96];
    std::snprintf(text, sizeof text, "invalid UTF-8 byte 0x%02x at position %zu",
                  static_cast<unsigned>(static_cast<unsigned char>(bytes[*position])), *position);
    return std::string(text);
}

std::string decode_utf8_dropping_invalid(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = utf8_sequence_length(bytes.substr(i));
        // A bad start drops only that one byte, so the next bytes are tried again as starts. For
        // example, E2 82 41 keeps only "A".
        if (length == 0) {
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

std::string_view trim(std::string_view text) {
    // Blanks are removed one whole character at a time, first from the front, then from the back;
    // text made only of blanks ends empty.
    while (!text.empty()) {
        const std::size_t length = leading_blank(text);
        if (length == 0) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t length = trailing_blank(text);
        if (length == 0) break;
        text.remove_suffix(length);
    }
    return text;
}

std::string to_lower_ascii(std::string_view text) { return ascii_lower(text); }

std::optional<double> parse_decimal(std::string_view text) {
    text = trim(text);
    bool negative = false;
    // Only one sign is taken, so "+-5" fails the digit check below, as does "- 5".
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the grammar ourselves: from_chars would also take "inf", "nan" and hexadecimal forms.
    std::size_t i = 0, mantissa_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, but a lone "." does not.
    if (mantissa_digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    // Anything left after the number makes the whole text fail, such as the grouping comma in
    // "1,000" or a trailing currency code.
    if (i != text.size()) return std::nullopt;

    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    // For example, "1e-400" comes back as 0.0, while "1e400" gives an infinite strtod result that
    // the isfinite check refuses.
    if (ec == std::errc::result_out_of_range) {
        // Below the smallest double reads as zero (or a subnormal); beyond the largest is no amount.
        const std::string copy(text);
        value = std::strtod(copy.c_str(), nullptr);
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    // The sign is applied last, so "-0" returns negative zero.
    return negative ? -value : value;
}

bool has_extension(const std::filesystem::path& path, std::initializer_list<std::string_view> extensions) {
    // Only the last suffix counts: "a.CSV" matches ".csv", but "a.csv.zip" matches only ".zip".
    // The extensions must be given in lower case with their dot.
    const std::string suffix = to_lower_ascii(path.filename().extension().string());
    if (suffix.empty()) return false;
    for (auto extension : extensions) {
        if (suffix == extension) return true;
    }
    return false;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // is_directory uses its error_code overload, so a failed query counts as not a directory
    // instead of throwing.
    if (!in || std::filesystem::is_directory(path, ec)) throw FileReadError("Cannot read file: " + path.string());
    std::string bytes;
    const auto size = std::filesystem::file_size(path, ec);
    // The size only sets the reservation. Reading goes on to end of file, so the whole file is
    // still read when the size query fails.
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read may fill only part of the buffer and set eof; gcount still appends those
        // bytes before the loop stops.
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw FileReadError("Cannot read file: " + path.string());
    return bytes;
}

FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw FileReadError("Cannot read file: " + path.string());
    // O_CLOEXEC keeps the descriptor out of any program this process later executes. Copying is
    // deleted, so only one object ever closes it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw FileReadError("Cannot read file: " + path.string());
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t FileReader::read(char* out, std::size_t max) {
    std::size_t got = 0;
    // The loop keeps reading until max bytes are in or end of file, and it retries after EINTR. A
    // return below max therefore means the file has ended.
    while (got < max) {
        const ssize_t n = ::read(fd_, out + got, max - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReadError("Cannot read file: " + path_.string());
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::optional<std::string> file_utf8_error(const std::filesystem::path& path) {
    FileReader file(path);
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    // A piece may end inside a character: up to three bytes wait for the next piece.
    std::string buffer(kPiece + 4, '\0');
    std::size_t kept = 0;
    std::size_t base = 0;  // offset of buffer[0] in the file
    while (true) {
        const std::size_t got = file.read(buffer.data() + kept, kPiece);
        const std::size_t size = kept + got;
        // A read of nothing marks the end; any carried bytes are then checked a final time with
        // nothing after them.
        const bool last = got == 0;
        const std::string_view bytes(buffer.data(), size);
        const auto position = utf8_error_position(bytes);
        if (!position) {
            if (last) return std::nullopt;
            kept = 0;
            base += size;
            continue;
        }
        // An error in the last three bytes of a piece may be a character split by the piece
        // boundary. Those bytes move to the front, the next piece is appended after them, and base
        // advances so that reported positions stay file offsets.
        if (!last && *position + 4 > size) {
            // Perhaps only cut: read it again with what follows.
            std::memmove(buffer.data(), buffer.data() + *position, size - *position);
            kept = size - *position;
            base += *position;
            continue;
        }
        char text[96];
        std::snprintf(text, sizeof text, "invalid UTF-8 byte 0x%02x at position %zu",
                      static_cast<unsigned>(static_cast<unsigned char>(bytes[*position])), base + *position);
        return std::string(text);
    }
}

// Reads one block into a string already sized to max_bytes, then shrinks it to what was read; a
// shorter file is not an error.
std::string read_file_head(const std::filesystem::path& path, std::size_t max_bytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("Is a directory: " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file: " + path.string());
    std::string bytes(max_bytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(max_bytes));
    if (in.bad()) throw std::runtime_error("Cannot read file: " + path.string());
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string read_first_line(const std::filesystem::path& path) {
    // A header line is short; more than this is not a statement header.
    constexpr std::size_t kMaxLine = 1 << 20;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("Is a directory: " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file: " + path.string());

    std::string line;
    char chunk[4096];
    std::size_t end = std::string::npos;
    // Reads 4 KiB at a time and searches only the newly added bytes for a carriage return or line
    // feed. A line ending "\r\n" is cut at the "\r".
    while (end == std::string::npos && line.size() < kMaxLine && in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        const std::size_t searched = line.size();
        line.append(chunk, got);
        end = line.find_first_of("\r\n", searched);
    }
    if (in.bad()) throw std::runtime_error("Cannot read file: " + path.string());
    const bool cut_by_limit = end == std::string::npos && line.size() >= kMaxLine;
    if (end != std::string::npos) line.resize(end);
    // A line with no break within the limit is cut to exactly kMaxLine bytes, which can split its
    // last character.
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (const auto position = utf8_error_position(line)) {
        // A character cut in two by the read limit is not the file's fault.
        if (!(cut_by_limit && *position + 4 > line.size())) throw std::runtime_error(*utf8_error(line));
    }
    return line;
}

}  // namespace quorvel::statement_text
