#pragma once

#include <cstddef>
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
//
// Fields are handed out as views: into the text where a field is written as it reads, into the
// reader's own buffer where quotes or line breaks had to be rewritten. They stay valid until the
// next call. The text may also arrive a piece at a time (see read and more).
class CsvReader {
public:
    enum class Status { Record, End, NeedMore };

    // The whole text at once.
    CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    // The next record, or false at the end of the text. Throws CsvFormatError when a quoted
    // field is still open at the end.
    bool next(std::vector<std::string>& fields);
    bool next(std::vector<std::string_view>& fields);

    // Like next, but when the text may go on (not final) a record that reaches its end is left
    // unread: NeedMore asks for the text again from unread() on, with more behind it.
    Status read(std::vector<std::string_view>& fields);
    // Where the unread text starts in the current text.
    std::size_t unread() const { return pos_; }
    // The text from unread() on, and what followed it; base is the offset of its first byte in
    // the whole input (for messages), final whether the input ends with it.
    void more(std::string_view text, std::size_t base, bool final) {
        text_ = text;
        base_ = base;
        final_ = final;
        pos_ = 0;
    }

private:
    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
    std::size_t base_ = 0;
    bool final_ = true;
    // Rewritten fields of the current record.
    std::string scratch_;
    struct Span {
        bool in_scratch;
        std::size_t start;
        std::size_t size;
    };
    std::vector<Span> spans_;
};

// A column of a header, looked up once by name: absent when the header has no such column.
struct CsvColumn {
    std::string_view name;
    std::optional<std::size_t> index;
};

// Names a header's columns; a name used twice means its last column.
class CsvHeader {
public:
    explicit CsvHeader(std::vector<std::string> names);

    std::optional<std::size_t> index_of(std::string_view name) const;
    // The name must outlive the column.
    CsvColumn column(std::string_view name) const { return {name, index_of(name)}; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::size_t> index_;
};

// One data record read through its header.
class CsvRow {
public:
    CsvRow(const CsvHeader& header, const std::vector<std::string_view>& fields, int row_number)
        : header_(header), fields_(&fields), row_number_(row_number) {}
    CsvRow(const CsvHeader& header, const std::vector<std::string>& fields, int row_number)
        : header_(header), owned_(fields.begin(), fields.end()), fields_(&owned_), row_number_(row_number) {}
    CsvRow(const CsvRow&) = delete;
    CsvRow& operator=(const CsvRow&) = delete;

    // Absent when the header has no such column. Throws CsvFormatError when the header has the
    // column but this record is too short to reach it.
    std::optional<std::string_view> get(std::string_view column) const { return get(header_.column(column)); }
    std::optional<std::string_view> get(const CsvColumn& column) const {
        if (!column.index) return std::nullopt;
        if (*column.index >= fields_->size()) too_short(column.name);
        return (*fields_)[*column.index];
    }

    // The column's text, or fallback when the header has no such column.
    std::string_view get_or(std::string_view column, std::string_view fallback) const {
        return get(column).value_or(fallback);
    }
    std::string_view get_or(const CsvColumn& column, std::string_view fallback) const {
        return get(column).value_or(fallback);
    }

    int row_number() const { return row_number_; }

private:
    [[noreturn]] void too_short(std::string_view column) const;

    const CsvHeader& header_;
    std::vector<std::string_view> owned_;
    const std::vector<std::string_view>* fields_;
    int row_number_;
};

}  // namespace quorvel
