#pragma once

#include <nlohmann/json.hpp>

namespace quorvel {

// JSON values keep their keys in the order they were written, so answers read like the
// records they come from.
using json = nlohmann::ordered_json;

}  // namespace quorvel
