#include "adapters/processor/csv/csv_reader.h"

namespace quorvel {
namespace {

bool is_line_break(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool CsvReader::next(std::vector<std::string_view>& fields) {
    return read(fields) == Status::Record;
}

bool CsvReader::next(std::vector<std::string>& fields) {
    std::vector<std::string_view> views;
    const bool found = next(views);
    fields.assign(views.begin(), views.end());
    return found;
}

CsvReader::Status CsvReader::read(std::vector<std::string_view>& fields) {
    fields.clear();
    const std::size_t size = text_.size();
    const char* const text = text_.data();

    // Skip blank lines: empty, or nothing but spaces and tabs. A CR that ends a piece may have
    // its LF in the next one; that LF then reads as a blank line of its own and is skipped alike.
    while (pos_ < size) {
        std::size_t i = pos_;
        while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == size) {
            if (!final_) return Status::NeedMore;
            pos_ = size;
            break;
        }
        if (!is_line_break(text[i])) break;
        pos_ = (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') ? i + 2 : i + 1;
    }
    if (pos_ >= size) return final_ ? Status::End : Status::NeedMore;

    const std::size_t record_start = pos_;
    std::size_t pos = pos_;
    scratch_.clear();
    spans_.clear();
    Span field{false, 0, 0};
    bool quoted = false;

    // A field stays a view into the text while its pieces lie side by side there.
    const auto to_scratch = [&] {
        if (field.in_scratch) return;
        const std::size_t start = scratch_.size();
        scratch_.append(text + field.start, field.size);
        field = {true, start, field.size};
    };
    const auto append = [&](std::size_t start, std::size_t count) {
        if (field.size == 0) {
            field = {false, start, count};
        } else if (!field.in_scratch && field.start + field.size == start) {
            field.size += count;
        } else {
            to_scratch();
            scratch_.append(text + start, count);
            field.size += count;
        }
    };
    const auto append_line_feed = [&] {
        if (field.size == 0) field = {true, scratch_.size(), 0};
        to_scratch();
        scratch_.push_back('\n');
        ++field.size;
    };

    while (true) {
        if (pos >= size) {
            if (!final_) return Status::NeedMore;
            if (quoted) {
                throw CsvFormatError("unexpected end of data: quoted field opened at byte " +
                                     std::to_string(base_ + record_start) + " is never closed");
            }
            spans_.push_back(field);
            pos_ = pos;
            break;
        }
        const char c = text[pos];
        if (quoted) {
            if (c == '"') {
                if (pos + 1 < size && text[pos + 1] == '"') {
                    append(pos + 1, 1);
                    pos += 2;
                } else if (pos + 1 >= size && !final_) {
                    return Status::NeedMore;  // a doubled quote may be cut in two
                } else {
                    // The quote closes; anything up to the delimiter is kept as plain text.
                    quoted = false;
                    ++pos;
                }
            } else if (c == '\r') {
                if (pos + 1 >= size && !final_) return Status::NeedMore;
                append_line_feed();
                pos += (pos + 1 < size && text[pos + 1] == '\n') ? 2 : 1;
            } else {
                // A run of ordinary characters at once.
                std::size_t end = pos + 1;
                while (end < size && text[end] != '"' && text[end] != '\r') ++end;
                append(pos, end - pos);
                pos = end;
            }
            continue;
        }
        if (c == delimiter_) {
            spans_.push_back(field);
            field = {false, 0, 0};
            ++pos;
        } else if (is_line_break(c)) {
            pos += (c == '\r' && pos + 1 < size && text[pos + 1] == '\n') ? 2 : 1;
            spans_.push_back(field);
            pos_ = pos;
            break;
        } else if (c == '"' && field.size == 0) {
            quoted = true;
            ++pos;
        } else {
            // A plain run ends at the delimiter or a line break; quotes inside it are text.
            std::size_t end = pos + 1;
            while (end < size && text[end] != delimiter_ && !is_line_break(text[end])) ++end;
            append(pos, end - pos);
            pos = end;
        }
    }

    const std::string_view scratch(scratch_);
    for (const Span& span : spans_)
        fields.push_back(span.in_scratch ? scratch.substr(span.start, span.size) : text_.substr(span.start, span.size));
    return Status::Record;
}

CsvHeader::CsvHeader(std::vector<std::string> names) : names_(std::move(names)) {
    for (std::size_t i = 0; i < names_.size(); ++i) index_[names_[i]] = i;
}

std::optional<std::size_t> CsvHeader::index_of(std::string_view name) const {
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

void CsvRow::too_short(std::string_view column) const {
    throw CsvFormatError("row " + std::to_string(row_number_) + " has " + std::to_string(fields_->size()) +
                         " fields but the header has " + std::to_string(header_.names().size()) + "; column '" +
                         std::string(column) + "' has no value");
}

}  // namespace quorvel
