/*
 * Declares the registration function of each feature router, the bundle of long-lived services
 * they all receive, the OpenAPI description builder and the function that registers every router.
 * A caller builds an AppServices from services it owns and passes it with a Router to
 * register_routers, which hands both to each feature router in turn. api_description works from a
 * Router's table of routes.
 */
#pragma once

#include "api/rest/framework/router.h"

namespace quorvel {
// Declared only, because AppServices holds these by reference and needs no full definition here.
class BusinessRegistry;
class CloudAccount;
}

namespace quorvel::http {

// What routers need beyond the request: the process's long-lived services.
struct AppServices {
    // Reference members mean AppServices neither owns nor copies the registry or the cloud
    // account, so both must outlive any use of it, and the struct cannot be copy-assigned.
    BusinessRegistry& registry;
    CloudAccount& cloud;
};

// One function a feature router; each registers its endpoints under its prefix.
void register_backup_router(Router& router, AppServices& services);
// Each takes the same router and services; a router that needs no service may leave the services
// parameter unnamed, as the ones defined here do.
void register_businesses_router(Router& router, AppServices& services);
void register_app_settings_router(Router& router, AppServices& services);
void register_bank_accounts_router(Router& router, AppServices& services);
void register_business_settings_router(Router& router, AppServices& services);
void register_client_contracts_router(Router& router, AppServices& services);
void register_client_projects_router(Router& router, AppServices& services);
void register_clients_router(Router& router, AppServices& services);
void register_archive_router(Router& router, AppServices& services);
void register_dashboard_router(Router& router, AppServices& services);
void register_documents_router(Router& router, AppServices& services);
void register_efactura_router(Router& router, AppServices& services);
void register_external_invoices_router(Router& router, AppServices& services);
void register_invoices_router(Router& router, AppServices& services);
void register_invoice_list_router(Router& router, AppServices& services);
void register_invoice_documents_router(Router& router, AppServices& services);
void register_invoice_series_router(Router& router, AppServices& services);
void register_signer_router(Router& router, AppServices& services);
void register_statement_imports_router(Router& router, AppServices& services);
void register_transaction_categories_router(Router& router, AppServices& services);
void register_timesheets_router(Router& router, AppServices& services);
void register_transactions_router(Router& router, AppServices& services);
void register_reference_data_router(Router& router, AppServices& services);
void register_exchange_rates_router(Router& router, AppServices& services);
void register_cloud_auth_router(Router& router, AppServices& services);
void register_efactura_router(Router& router, AppServices& services);
void register_openapi_router(Router& router, AppServices& services);

// The OpenAPI description of every route in the table.
json api_description(const Router& router);

// All feature routers, in their fixed order.
void register_routers(Router& router, AppServices& services);

}  // namespace quorvel::http
