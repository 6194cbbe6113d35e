#pragma once

#include "api/rest/routers/routers.h"

namespace quorvel::http {

// Sending an invoice to e-Factura and asking how it went, under /api/invoices-db.
void register_invoice_efactura_routes(Router& router, AppServices& services);

}  // namespace quorvel::http
