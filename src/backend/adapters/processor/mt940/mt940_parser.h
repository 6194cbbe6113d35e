#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/interfaces/bank_statement_parser.h"

namespace quorvel {

// SWIFT MT940 statements, as a plain text file or a ZIP archive of such files.
class MT940Parser : public BankStatementParser {
public:
    bool can_parse(const std::filesystem::path& file_path) const override;
    std::vector<BankTransaction> parse(const std::filesystem::path& file_path) const override;
    std::string get_parser_name() const override { return "mt940"; }

    // The transactions of one MT940 text; source_name names it in messages. Throws
    // InvalidValueError "Invalid MT940 format in {source_name}: {e}" when the text cannot be read.
    static std::vector<BankTransaction> parse_text(std::string_view text, const std::string& source_name);

    // The text after the first ":25:" up to a line break or ":", trimmed; absent when there is none.
    static std::optional<std::string> account_number(std::string_view text);

private:
    std::vector<BankTransaction> parse_zip(const std::filesystem::path& file_path) const;
};

}  // namespace quorvel
