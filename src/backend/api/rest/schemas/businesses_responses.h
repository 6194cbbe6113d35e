#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// BusinessResponse: one registered business; db_path is always absolute.
const Schema& business_response_schema();

Field business_response();
// [BusinessResponse], ordered by id.
Field business_list_response();
// BusinessResponse, or null when no business is active.
Field active_business_response();

}  // namespace quorvel::http
