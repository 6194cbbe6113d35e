#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// A user-defined class of bank transactions. A category either has no parent (top level) or a
// top-level parent: never deeper than two levels.
struct TransactionCategory {
    static constexpr const char* kDefaultColor = "#6B7280";
    static constexpr std::size_t kMaxNameLength = 100;

    std::string name;
    std::string color = kDefaultColor;  // free text, a hex code by convention
    std::string description;
    std::optional<int64_t> parent_id;
    std::optional<int64_t> id;

    bool is_top_level() const { return !parent_id; }

    // A new category with its name trimmed; invalid-value error for an empty or too long name.
    static TransactionCategory create(const std::string& name, std::string color = kDefaultColor,
                                      std::string description = "",
                                      std::optional<int64_t> parent_id = std::nullopt);
};

}  // namespace quorvel
