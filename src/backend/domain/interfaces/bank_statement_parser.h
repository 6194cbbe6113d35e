#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "domain/models/bank/bank_transaction.h"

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

    // Stable identifier, stored with each import.
    virtual std::string get_parser_name() const = 0;
};

}  // namespace quorvel
