#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

// The file is not well-formed CSV, or a record lacks a value the reader needs.
class CsvFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits delimited text into records: fields may be quoted with double quotes, a doubled quote
// stands for one, and a quoted field may hold the delimiter and line breaks (kept as a line feed).
// Records end at LF, CRLF or CR; blank lines are skipped; the last line needs no line break.
class CsvReader {
public:
    CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    // The next record, or false at the end of the text. Throws CsvFormatError when a quoted
    // field is still open at the end.
    bool next(std::vector<std::string>& fields);

private:
    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
};

// Names a header's columns; a name used twice means its last column.
class CsvHeader {
public:
    explicit CsvHeader(std::vector<std::string> names);

    std::optional<std::size_t> index_of(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::size_t> index_;
};

// One data record read through its header.
class CsvRow {
public:
    CsvRow(const CsvHeader& header, const std::vector<std::string>& fields, int row_number)
        : header_(header), fields_(fields), row_number_(row_number) {}

    // Absent when the header has no such column. Throws CsvFormatError when the header has the
    // column but this record is too short to reach it.
    std::optional<std::string_view> get(std::string_view column) const;

    // The column's text, or fallback when the header has no such column.
    std::string_view get_or(std::string_view column, std::string_view fallback) const {
        return get(column).value_or(fallback);
    }

    int row_number() const { return row_number_; }

private:
    const CsvHeader& header_;
    const std::vector<std::string>& fields_;
    int row_number_;
};

}  // namespace quorvel
