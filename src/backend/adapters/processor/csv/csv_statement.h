#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/processor/csv/csv_reader.h"
#include "domain/models/bank/bank_transaction.h"
#include "domain/models/bank/statement_fields_view.h"

namespace quorvel {

struct CsvStatementDialect {
    char delimiter;
    int first_row_number;           // the number log messages give the first data record
    std::string_view format_error;  // "Invalid ING CSV format" and the like
};

// Converts one record into a row: views into the record, or into the converter's own buffers,
// valid until the next record. False skips the record silently. Throwing statement_text::RowError
// drops the record with a log line; CsvFormatError fails the whole file.
using CsvRowConverter = std::function<bool(const CsvRow&, StatementFieldsView&)>;
// Makes the converter of one file, looking its columns up in the header once.
using CsvConverterFactory = std::function<CsvRowConverter(const CsvHeader&)>;

// Reads a delimited statement file (strict UTF-8, first record the header) a piece at a time and
// hands each converted row to sink. Throws FileReadError when the file cannot be read and
// InvalidValueError "{format_error}: {e}" when it is not valid UTF-8 (found before any row is
// read) or not well-formed CSV. An exception from sink goes out as it is.
void parse_csv_statement_rows(const std::filesystem::path& path, const CsvStatementDialect& dialect,
                              const CsvConverterFactory& converter, const StatementRowSink& sink);

// The same rows as transactions.
std::vector<BankTransaction> parse_csv_statement(const std::filesystem::path& path,
                                                 const CsvStatementDialect& dialect,
                                                 const CsvConverterFactory& converter);

// Whether the file has the extension ".csv" (any case) and a first line that passes the test.
// Never throws: a file that cannot be read or decoded is logged as "{error_prefix}: {e}" at
// debug level and not recognised.
bool csv_header_matches(const std::filesystem::path& path, std::string_view error_prefix,
                        const std::function<bool(const std::string& first_line)>& test);

}  // namespace quorvel
