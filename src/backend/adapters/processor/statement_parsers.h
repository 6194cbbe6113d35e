#pragma once

#include "adapters/processor/parser_registry.h"

namespace quorvel {

// A registry holding every statement parser, in detection order: ing_csv, ing_mobile_csv,
// mt940, revolut_csv.
ParserRegistry build_parser_registry();

// The process's registry, built on first use and only read afterwards.
const ParserRegistry& parser_registry();

}  // namespace quorvel
