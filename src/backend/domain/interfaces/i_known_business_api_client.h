#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "domain/models/known_business/known_business.h"

namespace quorvel {

// The outside register of companies. Every operation answers absent or empty when the register
// does not know the code or cannot be reached; none of them throws.
class IKnownBusinessApiClient {
public:
    virtual ~IKnownBusinessApiClient() = default;
    virtual std::optional<KnownBusiness> get_by_cui(const std::string& cui) = 0;
    // The register's whole record for the code: the JSON object text exactly as it was sent.
    virtual std::optional<std::string> get_full_by_cui(const std::string& cui) = 0;
    // The known codes only, keyed as the register keys them.
    virtual std::map<std::string, KnownBusiness> get_by_cuis_batch(const std::set<std::string>& codes) = 0;
};

}  // namespace quorvel
