#include "adapters/processor/csv/csv_statement.h"

#include "adapters/processor/text/statement_text.h"
#include "application/errors/errors.h"
#include "common/log.h"

namespace quorvel {

std::vector<BankTransaction> parse_csv_statement(const std::filesystem::path& path,
                                                 const CsvStatementDialect& dialect,
                                                 const CsvRowConverter& convert) {
    const std::string text = statement_text::read_file(path);
    const auto file_error = [&](const std::string& e) {
        return InvalidValueError(std::string(dialect.format_error) + ": " + e);
    };

    std::vector<BankTransaction> transactions;
    try {
        if (auto error = statement_text::utf8_error(text)) throw CsvFormatError(*error);

        CsvReader reader(text, dialect.delimiter);
        std::vector<std::string> fields;
        if (!reader.next(fields)) {
            log::info("Parsed 0 transactions from " + path.string());
            return transactions;
        }
        const CsvHeader header(std::move(fields));
        fields = {};

        int row_number = dialect.first_row_number;
        while (reader.next(fields)) {
            const CsvRow row(header, fields, row_number);
            try {
                if (auto transaction = convert(row)) transactions.push_back(std::move(*transaction));
            } catch (const statement_text::RowError& e) {
                log::warning("Error parsing row " + std::to_string(row_number) + " in " + path.string() + ": " +
                             e.what());
            }
            ++row_number;
        }
    } catch (const std::exception& e) {
        // Anything but a row's own conversion error means the file as a whole is unreadable.
        throw file_error(e.what());
    }

    log::info("Parsed " + std::to_string(transactions.size()) + " transactions from " + path.string());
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
