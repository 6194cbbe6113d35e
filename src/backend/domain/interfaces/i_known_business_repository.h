#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "domain/models/known_business/known_business.h"

namespace quorvel {

// Company lookup by fiscal code, answered from a local cache while it is fresh.
class IKnownBusinessRepository {
public:
    virtual ~IKnownBusinessRepository() = default;
    virtual std::optional<KnownBusiness> get_by_cui(const std::string& cui) = 0;
    // Every code that the cache or the register knows; unknown codes are left out.
    virtual std::map<std::string, KnownBusiness> get_by_cuis_batch(const std::set<std::string>& codes) = 0;
};

}  // namespace quorvel
