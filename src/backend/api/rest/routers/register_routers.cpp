#include "api/rest/routers/routers.h"

namespace quorvel::http {

void register_routers(Router& router, AppServices& services) {
    // backup
    register_businesses_router(router, services);
    register_app_settings_router(router, services);
    // archive, auth
    register_bank_accounts_router(router, services);
    register_business_settings_router(router, services);
    register_client_contracts_router(router, services);
    register_client_projects_router(router, services);
    register_clients_router(router, services);
    // dashboard
    register_documents_router(router, services);
    // efactura, invoices, external_invoices, invoice_series, exchange_rates, reference_data,
    // signer, statement_imports, timesheets, transaction_categories, transactions
}

}  // namespace quorvel::http
