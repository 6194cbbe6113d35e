#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/interfaces/i_statement_parser_registry.h"

namespace quorvel {

// The statement parsers in registration order, which is also the order detection tries them.
class ParserRegistry : public IStatementParserRegistry {
public:
    // Appends the parser; a name registered twice is kept twice.
    void register_parser(std::unique_ptr<BankStatementParser> parser);

    // The first parser, among allowed_names when given, whose can_parse answers true; nullptr
    // when none does.
    const BankStatementParser* get_parser_for_file(
        const std::filesystem::path& file_path,
        const std::optional<std::vector<std::string>>& allowed_names = std::nullopt) const override;

    const BankStatementParser* get_parser_by_name(const std::string& parser_name) const override;
    std::vector<std::string> list_parsers() const override;
    std::size_t count() const { return parsers_.size(); }

private:
    std::vector<std::unique_ptr<BankStatementParser>> parsers_;
};

}  // namespace quorvel
