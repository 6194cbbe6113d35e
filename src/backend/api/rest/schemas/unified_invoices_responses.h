#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// InvoiceListResponse: {"invoices": [InvoiceListItemResponse], "total_count", "limit", "offset"}
Field invoice_list_response();
// {"success", "message"}
Field invoice_tag_response();

}  // namespace quorvel::http
