#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// InvoiceSeriesResponse: one numbering series with its next counter value.
const Schema& invoice_series_response_schema();

Field invoice_series_response();
// {"invoice_series": [InvoiceSeriesResponse]}
Field invoice_series_list_response();
// The number the series would give next, without reserving it.
Field next_invoice_number_response();

}  // namespace quorvel::http
