#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// InvoiceLineResponse: a line with its computed amounts.
const Schema& invoice_line_response_schema();
// InvoiceDetailResponse: the invoice with its totals and lines; dates are ISO date-times.
const Schema& invoice_detail_response_schema();

// {"message": ..., "invoice": InvoiceDetailResponse}; a new invoice comes without lines.
Field invoice_created_response();
Field invoice_detail_response();
// The short entries of one client's invoices.
Field client_invoice_list_response();
// {"message": ...}
Field invoice_updated_response();

}  // namespace quorvel::http
