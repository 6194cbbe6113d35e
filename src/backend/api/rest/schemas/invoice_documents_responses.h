#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"primary_documents": [DocumentResponse], "attachments": [DocumentResponse]}
Field invoice_documents_response();

}  // namespace quorvel::http
