#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// What generating an invoice's PDF or XML answers; the file itself is served elsewhere.
Field invoice_file_generated_response();

}  // namespace quorvel::http
