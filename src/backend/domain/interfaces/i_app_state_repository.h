#pragma once

#include "domain/models/app_state/app_state.h"

namespace quorvel {

class IAppStateRepository {
public:
    virtual ~IAppStateRepository() = default;
    // Row 1; created empty (and committed) when missing.
    virtual AppState get() = 0;
    virtual AppState update(const AppState& state) = 0;
    virtual void update_last_efactura_sync(const OffsetDateTime& time) = 0;
};

}  // namespace quorvel
