/*
 * Builds the dashboard statistics handler from one DashboardSources bundle. Every repository is
 * created over the given session. The invoice and unified-invoice repositories come from the
 * invoice factories.
 */
#include "api/rest/dependencies/dashboard.h"

#include "adapters/exchange_rates/bnr_rates_page.h"
#include "api/rest/dependencies/invoices.h"
#include "persistence/repositories/app_state/app_state_repository.h"
#include "persistence/repositories/clients/client_repository.h"
#include "persistence/repositories/efactura/efactura_message_repository.h"
#include "persistence/repositories/known_businesses/known_business_repository.h"

namespace quorvel::deps {

GetDashboardStatsQueryHandler get_dashboard_stats_query_handler(db::Session& session) {
    return GetDashboardStatsQueryHandler(DashboardSources{
        .invoices = get_invoice_repository(session),
        .clients = std::make_unique<ClientRepository>(session),
        .app_state = std::make_unique<AppStateRepository>(session),
        .messages = std::make_unique<EFacturaMessageRepository>(session),
        .known_businesses = std::make_unique<KnownBusinessRepository>(session),
        .unified = get_unified_invoice_repository(session),
        .rates = [] { return fetch_bnr_rates(); },
    });
}

}  // namespace quorvel::deps
