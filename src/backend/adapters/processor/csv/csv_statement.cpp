#include "adapters/processor/csv/csv_statement.h"

#include <cstring>
#include <exception>

#include "adapters/processor/text/statement_text.h"
#include "application/errors/errors.h"
#include "common/log.h"

namespace quorvel {
namespace {

// Enough for thousands of records; a record longer than this grows the buffer.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

// Marks an exception of the sink, which must leave as it is.
struct SinkFailed {};

}  // namespace

void parse_csv_statement_rows(const std::filesystem::path& path, const CsvStatementDialect& dialect,
                              const CsvConverterFactory& make_converter, const StatementRowSink& sink) {
    const auto file_error = [&](const std::string& e) {
        return InvalidValueError(std::string(dialect.format_error) + ": " + e);
    };
    // The encoding of the whole file first, so that a bad byte anywhere fails it before any row.
    if (auto error = statement_text::file_utf8_error(path)) throw file_error(*error);

    statement_text::FileReader file(path);
    std::exception_ptr sink_error;
    std::size_t handed = 0;
    try {
        std::string buffer(kPieceBytes, '\0');
        std::size_t size = file.read(buffer.data(), buffer.size());
        std::size_t base = 0;
        bool final = size < buffer.size();
        CsvReader reader(std::string_view(buffer.data(), size), dialect.delimiter);
        reader.more(std::string_view(buffer.data(), size), base, final);
        // The next record, reading on into the file when the text at hand ends inside it.
        std::vector<std::string_view> fields;
        const auto next = [&]() {
            while (true) {
                const auto status = reader.read(fields);
                if (status != CsvReader::Status::NeedMore) return status == CsvReader::Status::Record;
                const std::size_t unread = reader.unread();
                std::memmove(buffer.data(), buffer.data() + unread, size - unread);
                size -= unread;
                base += unread;
                if (size * 2 > buffer.size()) buffer.resize(buffer.size() * 2);
                const std::size_t got = file.read(buffer.data() + size, buffer.size() - size);
                final = size + got < buffer.size();
                size += got;
                reader.more(std::string_view(buffer.data(), size), base, final);
            }
        };

        if (!next()) {
            log::info("Parsed 0 transactions from " + path.string());
            return;
        }
        const CsvHeader header(std::vector<std::string>(fields.begin(), fields.end()));
        const CsvRowConverter convert = make_converter(header);

        int row_number = dialect.first_row_number;
        StatementFieldsView row_fields;
        while (next()) {
            const CsvRow row(header, fields, row_number);
            bool keep = false;
            try {
                keep = convert(row, row_fields);
            } catch (const statement_text::RowError& e) {
                log::warning("Error parsing row " + std::to_string(row_number) + " in " + path.string() + ": " +
                             e.what());
            }
            if (keep) {
                try {
                    sink(row_fields);
                } catch (...) {
                    sink_error = std::current_exception();
                    throw SinkFailed{};
                }
                ++handed;
            }
            ++row_number;
        }
    } catch (const SinkFailed&) {
        std::rethrow_exception(sink_error);
    } catch (const FileReadError&) {
        throw;
    } catch (const std::exception& e) {
        // Anything but a row's own conversion error means the file as a whole is unreadable.
        throw file_error(e.what());
    }

    log::info("Parsed " + std::to_string(handed) + " transactions from " + path.string());
}

std::vector<BankTransaction> parse_csv_statement(const std::filesystem::path& path,
                                                 const CsvStatementDialect& dialect,
                                                 const CsvConverterFactory& converter) {
    std::vector<BankTransaction> transactions;
    std::error_code ec;
    // Statement rows take a hundred bytes and more: this is rarely short and never touched unused.
    if (const auto size = std::filesystem::file_size(path, ec); !ec) transactions.reserve(size / 128 + 1);
    parse_csv_statement_rows(path, dialect, converter, [&](const StatementFieldsView& row) {
        transactions.emplace_back(row.to_fields());
    });
    return transactions;
}

bool csv_header_matches(const std::filesystem::path& path, std::string_view error_prefix,
                        const std::function<bool(const std::string& first_line)>& test) {
    if (!statement_text::has_extension(path, {".csv"})) return false;
    try {
        return test(statement_text::read_first_line(path));
    } catch (const std::exception& e) {
        log::debug(std::string(error_prefix) + ": " + e.what());
        return false;
    }
}

}  // namespace quorvel
