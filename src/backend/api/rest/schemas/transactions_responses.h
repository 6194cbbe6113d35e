#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ImportResultResponse: the counts of one statement import.
const Schema& import_result_response_schema();

Field import_result_response();

}  // namespace quorvel::http
