#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// DashboardStatsDTO
Field dashboard_stats_response();

}  // namespace quorvel::http
