#pragma once

#include <optional>
#include <string>

#include "common/clock.h"

namespace quorvel {

// A reminder when e-Factura was never synchronised or not for more than three whole days.
std::optional<std::string> efactura_sync_warning(const std::optional<OffsetDateTime>& last_sync, TimePoint now);

}  // namespace quorvel
