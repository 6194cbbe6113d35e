#pragma once

#include "domain/models/business/business.h"

namespace quorvel {

class IBusinessSettingsRepository {
public:
    virtual ~IBusinessSettingsRepository() = default;
    // Row 1; created with empty values (and committed) when missing.
    virtual Business get() = 0;
    // Writes every field into row 1 without committing; answers get().
    virtual Business update(const Business& business) = 0;
};

}  // namespace quorvel
