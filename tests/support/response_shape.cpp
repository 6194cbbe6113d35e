#include "support/response_shape.h"

#include <regex>
#include <set>

namespace quorvel::testing {

using json = nlohmann::json;

void shape_problems(const json& schema, const json& value, const std::string& where, std::vector<std::string>& out) {
    if (!schema.contains("type")) return;  // any value
    std::set<std::string> types;
    if (schema["type"].is_string()) types.insert(schema["type"].get<std::string>());
    else for (const auto& t : schema["type"]) types.insert(t.get<std::string>());
    std::string kind = value.is_null() ? "null"
                       : value.is_boolean() ? "boolean"
                       : value.is_number_integer() ? "integer"
                       : value.is_number() ? "number"
                       : value.is_string() ? "string"
                       : value.is_array() ? "array"
                                          : "object";
    if (kind == "integer" && !types.count("integer") && types.count("number")) kind = "number";
    if (!types.count(kind)) {
        out.push_back(where + ": " + kind + " where " + schema["type"].dump() + " is declared");
        return;
    }
    if (kind == "string" && schema.value("format", "") == "date" &&
        !std::regex_match(value.get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2})")))
        out.push_back(where + ": not a date");
    if (kind == "array")
        for (size_t i = 0; i < value.size(); ++i)
            shape_problems(schema["items"], value[i], where + "[" + std::to_string(i) + "]", out);
    if (kind == "object" && schema.contains("properties")) {
        for (auto& [key, item] : value.items()) {
            if (!schema["properties"].contains(key)) out.push_back(where + "." + key + ": not declared");
            else shape_problems(schema["properties"][key], item, where + "." + key, out);
        }
        for (const auto& key : schema.value("required", json::array()))
            if (!value.contains(key.get<std::string>())) out.push_back(where + "." + key.get<std::string>() + ": missing");
    }
}

}  // namespace quorvel::testing
