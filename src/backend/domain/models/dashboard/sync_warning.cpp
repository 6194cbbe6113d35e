/*
 * Builds the dashboard's e-Factura sync reminder text from the last sync time.
 */
#include "domain/models/dashboard/sync_warning.h"

#include <chrono>

namespace quorvel {

std::optional<std::string> efactura_sync_warning(const std::optional<OffsetDateTime>& last_sync, TimePoint now) {
    if (!last_sync) return "eFactura has never been synced";
    // Whole days are rounded down: 3 days 23 hours counts as 3 and gives no warning, while exactly
    // 4 days warns.
    const auto days = std::chrono::floor<std::chrono::days>(now - last_sync->to_time_point()).count();
    if (days <= 3) return std::nullopt;
    return "eFactura sync is " + std::to_string(days) + " days old. Please sync soon.";
}

}  // namespace quorvel
