#pragma once

#include <optional>

#include "common/clock.h"

namespace quorvel {

// Per-business state that belongs to no feature's data.
struct AppState {
    std::optional<OffsetDateTime> last_efactura_sync;
};

}  // namespace quorvel
