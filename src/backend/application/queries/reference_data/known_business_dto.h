#pragma once

#include "common/json.h"
#include "domain/models/known_business/known_business.h"

namespace quorvel {

struct KnownBusinessDTO {
    std::string name;
    std::string cui;
    std::optional<std::string> reg_com;
    std::optional<std::string> euid;

    // A missing name answers as empty text; a missing or empty register number as null.
    static KnownBusinessDTO from_known_business(const KnownBusiness& b, const std::string& looked_up) {
        std::optional<std::string> reg_com = b.reg_com && !b.reg_com->empty() ? b.reg_com : std::nullopt;
        return KnownBusinessDTO{b.name.value_or(""), b.cui.value_or(looked_up), reg_com, b.euid()};
    }

    json to_dict() const {
        return {{"name", name},
                {"cui", cui},
                {"reg_com", reg_com ? json(*reg_com) : json(nullptr)},
                {"euid", euid ? json(*euid) : json(nullptr)}};
    }
};

}  // namespace quorvel
