#include "adapters/processor/csv/csv_reader.h"

namespace quorvel {
namespace {

bool is_line_break(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool CsvReader::next(std::vector<std::string>& fields) {
    fields.clear();
    const std::size_t size = text_.size();

    // Skip blank lines: empty, or nothing but spaces and tabs.
    while (pos_ < size) {
        std::size_t i = pos_;
        while (i < size && (text_[i] == ' ' || text_[i] == '\t')) ++i;
        if (i == size) {
            pos_ = size;
            break;
        }
        if (!is_line_break(text_[i])) break;
        pos_ = (text_[i] == '\r' && i + 1 < size && text_[i + 1] == '\n') ? i + 2 : i + 1;
    }
    if (pos_ >= size) return false;

    const std::size_t record_start = pos_;
    std::string field;
    bool quoted = false;
    while (true) {
        if (pos_ >= size) {
            if (quoted) {
                throw CsvFormatError("unexpected end of data: quoted field opened at byte " +
                                     std::to_string(record_start) + " is never closed");
            }
            fields.push_back(std::move(field));
            return true;
        }
        const char c = text_[pos_];
        if (quoted) {
            if (c == '"') {
                if (pos_ + 1 < size && text_[pos_ + 1] == '"') {
                    field.push_back('"');
                    pos_ += 2;
                } else {
                    // The quote closes; anything up to the delimiter is kept as plain text.
                    quoted = false;
                    ++pos_;
                }
            } else if (c == '\r') {
                field.push_back('\n');
                pos_ += (pos_ + 1 < size && text_[pos_ + 1] == '\n') ? 2 : 1;
            } else {
                // Copy a run of ordinary characters at once.
                const std::size_t run_end = text_.find_first_of("\"\r", pos_);
                const std::size_t end = run_end == std::string_view::npos ? size : run_end;
                field.append(text_.substr(pos_, end - pos_));
                pos_ = end;
            }
            continue;
        }
        if (c == delimiter_) {
            fields.push_back(std::move(field));
            field.clear();
            ++pos_;
        } else if (is_line_break(c)) {
            pos_ += (c == '\r' && pos_ + 1 < size && text_[pos_ + 1] == '\n') ? 2 : 1;
            fields.push_back(std::move(field));
            return true;
        } else if (c == '"' && field.empty()) {
            quoted = true;
            ++pos_;
        } else {
            // A plain run ends at the delimiter or a line break; quotes inside it are text.
            std::size_t end = pos_ + 1;
            while (end < size && text_[end] != delimiter_ && !is_line_break(text_[end])) ++end;
            field.append(text_.substr(pos_, end - pos_));
            pos_ = end;
        }
    }
}

CsvHeader::CsvHeader(std::vector<std::string> names) : names_(std::move(names)) {
    for (std::size_t i = 0; i < names_.size(); ++i) index_[names_[i]] = i;
}

std::optional<std::size_t> CsvHeader::index_of(std::string_view name) const {
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string_view> CsvRow::get(std::string_view column) const {
    const auto index = header_.index_of(column);
    if (!index) return std::nullopt;
    if (*index >= fields_.size()) {
        throw CsvFormatError("row " + std::to_string(row_number_) + " has " + std::to_string(fields_.size()) +
                             " fields but the header has " + std::to_string(header_.names().size()) +
                             "; column '" + std::string(column) + "' has no value");
    }
    return std::string_view(fields_[*index]);
}

}  // namespace quorvel
