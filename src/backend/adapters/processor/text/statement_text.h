#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::statement_text {

// A row that cannot be converted: the parser logs it and drops the row.
class RowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the bytes stop being UTF-8, described for a message; absent when they are valid.
std::optional<std::string> utf8_error(std::string_view bytes);
std::optional<std::size_t> utf8_error_position(std::string_view bytes);

// The valid UTF-8 sequences of the bytes, invalid bytes dropped.
std::string decode_utf8_dropping_invalid(std::string_view bytes);

// Blanks are the Unicode white-space characters, line breaks included.
std::string_view trim(std::string_view text);

std::string to_lower_ascii(std::string_view text);

// A decimal number: blanks around it allowed, optional sign, digits with an optional "." part
// and an optional exponent. Infinite or not-a-number values are refused.
std::optional<double> parse_decimal(std::string_view text);

// The file name's last suffix, compared without regard to case (".csv", ".zip").
bool has_extension(const std::filesystem::path& path, std::initializer_list<std::string_view> extensions);

// The whole file. Throws FileReadError "Cannot read file: {path}" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// A file read from the start a piece at a time, without a buffer of its own.
class FileReader {
public:
    // Throws FileReadError "Cannot read file: {path}" as read_file does.
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Up to max bytes into out; 0 at the end. Throws FileReadError when reading fails.
    std::size_t read(char* out, std::size_t max);

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// What utf8_error says of the whole file, reading it a piece at a time. Throws FileReadError
// as read_file does.
std::optional<std::string> file_utf8_error(const std::filesystem::path& path);

// At most max_bytes from the start of the file; throws std::runtime_error when it cannot be read.
std::string read_file_head(const std::filesystem::path& path, std::size_t max_bytes);

// The file's first line as strict UTF-8, without its line break; throws std::runtime_error when the
// file cannot be read or the line is not UTF-8.
std::string read_first_line(const std::filesystem::path& path);

}  // namespace quorvel::statement_text
