#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::testing {

// Where a real answer disagrees with its declared schema: wrong types, null where none is
// allowed, keys answered but not declared, required keys missing.
void shape_problems(const nlohmann::json& schema, const nlohmann::json& value, const std::string& where,
                    std::vector<std::string>& out);

}  // namespace quorvel::testing
