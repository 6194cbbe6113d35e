#include "api/rest/routers/routers.h"

namespace quorvel::http {

void register_routers(Router& router, AppServices& services) {
    // backup
    register_businesses_router(router, services);
    register_app_settings_router(router, services);
    // archive, auth, bank_accounts, business_settings, client_contracts, client_projects,
    // clients, dashboard, documents, efactura
    register_invoices_router(router, services);
    // external_invoices
    register_invoice_series_router(router, services);
    // exchange_rates, reference_data, signer, statement_imports, timesheets,
    // transaction_categories, transactions
}

}  // namespace quorvel::http
