/*
 * Builds the registry with the four known statement parsers and keeps one shared instance of it.
 * The function-local static is initialised once, on the first call, which the language makes
 * thread-safe. Every later call returns that same read-only registry.
 */
#include "adapters/processor/statement_parsers.h"

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/ing/ing_mobile_csv_parser.h"
#include "adapters/processor/mt940/mt940_parser.h"
#include "adapters/processor/revolut/revolut_csv_parser.h"

namespace quorvel {

ParserRegistry build_parser_registry() {
    ParserRegistry registry;
    // Registration order is detection order.
    registry.register_parser(std::make_unique<INGCSVParser>());
    registry.register_parser(std::make_unique<INGMobileCSVParser>());
    registry.register_parser(std::make_unique<MT940Parser>());
    registry.register_parser(std::make_unique<RevolutCSVParser>());
    return registry;
}

const ParserRegistry& parser_registry() {
    static const ParserRegistry registry = build_parser_registry();
    return registry;
}

}  // namespace quorvel
