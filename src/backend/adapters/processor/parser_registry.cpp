/*
 * Keeps the statement parsers it owns in a vector and answers lookups over it: by file content
 * through each parser's can_parse, by exact name, or as a list of names. Every lookup walks the
 * vector front to back, so registration order decides which parser wins when several recognise a
 * file or share a name.
 */
#include "adapters/processor/parser_registry.h"

#include <algorithm>

#include "common/log.h"

namespace quorvel {

void ParserRegistry::register_parser(std::unique_ptr<BankStatementParser> parser) {
    log::info("Registering parser: " + parser->get_parser_name());
    parsers_.push_back(std::move(parser));
}

const BankStatementParser* ParserRegistry::get_parser_for_file(
    const std::filesystem::path& file_path, const std::optional<std::vector<std::string>>& allowed_names) const {
    for (const auto& parser : parsers_) {
        const std::string name = parser->get_parser_name();
        // When allowed_names is given, parsers outside it are skipped before can_parse runs, so an
        // empty list skips every parser and the result is nullptr.
        if (allowed_names && std::find(allowed_names->begin(), allowed_names->end(), name) == allowed_names->end())
            continue;
        bool recognised = false;
        // A parser whose check throws is logged and passed over, so one failing detector does not
        // stop the later parsers from being tried.
        try {
            recognised = parser->can_parse(file_path);
        } catch (const std::exception& e) {
            log::warning("Parser '" + name + "' failed can_parse check: " + e.what());
            continue;
        }
        if (recognised) {
            log::info("Found parser '" + name + "' for file: " + file_path.string());
            return parser.get();
        }
    }
    log::warning("No parser found for file: " + file_path.string());
    return nullptr;
}

const BankStatementParser* ParserRegistry::get_parser_by_name(const std::string& parser_name) const {
    for (const auto& parser : parsers_) {
        if (parser->get_parser_name() == parser_name) return parser.get();
    }
    return nullptr;
}

std::vector<std::string> ParserRegistry::list_parsers() const {
    std::vector<std::string> names;
    names.reserve(parsers_.size());
    for (const auto& parser : parsers_) names.push_back(parser->get_parser_name());
    return names;
}

}  // namespace quorvel
