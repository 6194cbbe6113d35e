/*
 * Declares the dashboard statistics handler factory, built over the caller's session.
 */
#pragma once

#include "application/queries/dashboard/get_dashboard_stats_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

GetDashboardStatsQueryHandler get_dashboard_stats_query_handler(db::Session& session);

}  // namespace quorvel::deps
