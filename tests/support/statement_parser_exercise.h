#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include "adapters/processor/mt940/mt940_parser.h"
#include "adapters/processor/statement_parsers.h"
#include "application/errors/errors.h"

namespace quorvel::testing {

// Feeds the bytes to every statement parser, as a file under each name a parser accepts and as
// MT940 text in memory. Only the parsers' documented failures are caught: anything else escapes
// to the caller (a test failure, or a crash under the fuzzer).
inline void exercise_statement_parsers(std::string_view bytes, const std::filesystem::path& dir) {
    try {
        MT940Parser::parse_text(bytes, "fuzz");
    } catch (const InvalidValueError&) {
    }
    const ParserRegistry& registry = parser_registry();
    for (const char* name : {"statement.csv", "statement.sta", "statement.zip"}) {
        const auto path = dir / name;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        for (const auto& parser_name : registry.list_parsers()) {
            const BankStatementParser* parser = registry.get_parser_by_name(parser_name);
            parser->can_parse(path);
            try {
                parser->parse(path);
            } catch (const InvalidValueError&) {
            } catch (const FileReadError&) {
            }
            // Row by row, as an import reads: the same failures only.
            try {
                parser->parse_rows(path, [](const StatementFieldsView&) {});
            } catch (const InvalidValueError&) {
            } catch (const FileReadError&) {
            }
        }
    }
}

}  // namespace quorvel::testing
