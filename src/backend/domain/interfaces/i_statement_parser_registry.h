#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "domain/interfaces/bank_statement_parser.h"

namespace quorvel {

// The statement parsers known to the application, as the import steps choose among them.
class IStatementParserRegistry {
public:
    virtual ~IStatementParserRegistry() = default;

    // The first parser, among allowed_names when given, that recognises the file; nullptr when
    // none does.
    virtual const BankStatementParser* get_parser_for_file(
        const std::filesystem::path& file_path,
        const std::optional<std::vector<std::string>>& allowed_names = std::nullopt) const = 0;
    virtual const BankStatementParser* get_parser_by_name(const std::string& parser_name) const = 0;
    virtual std::vector<std::string> list_parsers() const = 0;
};

}  // namespace quorvel
