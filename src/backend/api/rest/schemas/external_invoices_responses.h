#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ExternalInvoiceResponse
Field external_invoice_response();
// [ExternalInvoiceResponse]
Field external_invoice_list_response();
// {"success", "message"}
Field external_invoice_tag_response();

}  // namespace quorvel::http
