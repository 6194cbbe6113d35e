#pragma once

#include "domain/interfaces/bank_statement_parser.h"

namespace quorvel {

// ING business web banking export: ";"-separated, Romanian column names.
class INGCSVParser : public BankStatementParser {
public:
    bool can_parse(const std::filesystem::path& file_path) const override;
    std::vector<BankTransaction> parse(const std::filesystem::path& file_path) const override;
    void parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const override;
    std::string get_parser_name() const override { return "ing_csv"; }
};

}  // namespace quorvel
