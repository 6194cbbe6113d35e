#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ImportStatusResponse: one account's month, with one entry per slot of its bank's policy.
const Schema& import_status_response_schema();

// {"imports_by_month": {"YYYY-MM": [ImportStatusResponse]}}
Field statement_imports_overview_response();
Field import_status_response();
// An archived document or an import result, both with the format and month they were filed under.
Field statement_upload_response();
Field statement_import_removed_response();

}  // namespace quorvel::http
