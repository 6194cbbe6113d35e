#pragma once

#include <optional>
#include <string>

namespace quorvel {

// A company as the public register knows it, found by its fiscal code.
struct KnownBusiness {
    std::optional<std::string> name;
    std::optional<std::string> cui;
    std::optional<std::string> reg_com;  // trade register number, J40/1234/2010

    // The European unique identifier, derived from the trade register number.
    std::optional<std::string> euid() const {
        if (!reg_com || reg_com->empty()) return std::nullopt;
        return "ROONRC." + *reg_com;
    }

    bool operator==(const KnownBusiness&) const = default;
};

}  // namespace quorvel
