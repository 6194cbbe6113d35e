#pragma once

#include "domain/interfaces/bank_statement_parser.h"

namespace quorvel {

// ING mobile-app export: ";"-separated, English column names, opening and closing balance rows.
class INGMobileCSVParser : public BankStatementParser {
public:
    bool can_parse(const std::filesystem::path& file_path) const override;
    std::vector<BankTransaction> parse(const std::filesystem::path& file_path) const override;
    void parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const override;
    std::string get_parser_name() const override { return "ing_mobile_csv"; }
};

}  // namespace quorvel
