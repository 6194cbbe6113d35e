#pragma once

// Handler factories: each builds its handler's repositories over the request's session.

#include "api/rest/dependencies/invoice_series.h"
#include "api/rest/dependencies/invoices.h"
#include "api/rest/dependencies/clients.h"
#include "application/queries/app_state/get_app_state_query.h"
#include "api/rest/dependencies/business_profile.h"
#include "api/rest/dependencies/documents.h"
#include "api/rest/dependencies/efactura.h"
#include "api/rest/dependencies/invoice_files.h"
#include "api/rest/dependencies/reference_data.h"
#include "api/rest/dependencies/statement_imports.h"
#include "api/rest/dependencies/transactions.h"
#include "persistence/config/storage_config.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

using DBSession = db::Session;

// Start-up configuration; built once.
const BaseConfig& get_base_config();
// Storage paths of the active business; built anew each call since the active business can change.
StorageConfig get_storage_config();

// False while no business database is open (a start that could open none).
bool has_active_business();

GetAppStateQueryHandler get_get_app_state_query_handler(DBSession& session);

}  // namespace quorvel::deps
