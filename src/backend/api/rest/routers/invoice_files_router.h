#pragma once

#include "api/rest/routers/routers.h"

namespace quorvel::http {

// Generating and serving an invoice's PDF and XML, under /api/invoices.
void register_invoice_file_routes(Router& router, AppServices& services);

}  // namespace quorvel::http
