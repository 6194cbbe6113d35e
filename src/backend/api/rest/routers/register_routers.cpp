/*
 * Adds every feature router's endpoints to one shared route table by calling each registration
 * function once, with the same router and the same long-lived services, in the order listed.
 */
#include "api/rest/routers/routers.h"

namespace quorvel::http {

// The fixed order of the feature routers.
void register_routers(Router& router, AppServices& services) {
    // Calls run top to bottom, so each router's routes enter the table after those of every line
    // above it.
    register_backup_router(router, services);
    register_businesses_router(router, services);
    register_app_settings_router(router, services);
    register_archive_router(router, services);
    register_cloud_auth_router(router, services);
    register_bank_accounts_router(router, services);
    register_business_settings_router(router, services);
    register_client_contracts_router(router, services);
    register_client_projects_router(router, services);
    register_clients_router(router, services);
    register_dashboard_router(router, services);
    register_documents_router(router, services);
    register_efactura_router(router, services);
    register_invoices_router(router, services);
    register_invoice_list_router(router, services);
    register_invoice_documents_router(router, services);
    register_external_invoices_router(router, services);
    register_invoice_series_router(router, services);
    register_exchange_rates_router(router, services);
    register_reference_data_router(router, services);
    register_signer_router(router, services);
    register_statement_imports_router(router, services);
    register_timesheets_router(router, services);
    register_transaction_categories_router(router, services);
    register_transactions_router(router, services);
    // Comes last, after every feature router above has added its routes.
    register_openapi_router(router, services);
}

}  // namespace quorvel::http
