#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "domain/models/bank/bank_transaction.h"
#include "domain/models/bank/statement_fields_view.h"

namespace quorvel {

// Reads one dialect of bank statement file into transactions. Parsers hold no state between
// calls, so one instance serves every request.
class BankStatementParser {
public:
    virtual ~BankStatementParser() = default;

    // Whether this parser recognises the file; false (not an exception) for unreadable or
    // foreign files.
    virtual bool can_parse(const std::filesystem::path& file_path) const = 0;

    // The file's transactions in file order. Throws InvalidValueError when the file's format is
    // invalid and FileReadError when it cannot be read; rows that cannot be converted are
    // logged and skipped.
    virtual std::vector<BankTransaction> parse(const std::filesystem::path& file_path) const = 0;

    // The same rows handed to sink one at a time, with the same errors and log lines. A file
    // error may come after some rows have been handed over; an exception from sink ends the
    // reading and goes out as it is. Parsers that can read a file in pieces keep only the
    // current row, so that a file of any size is read in bounded memory.
    virtual void parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const {
        for (const auto& transaction : parse(file_path)) {
            const StatementFields fields = transaction.statement_fields();
            sink(StatementFieldsView(fields));
        }
    }

    // Stable identifier, stored with each import.
    virtual std::string get_parser_name() const = 0;
};

}  // namespace quorvel
