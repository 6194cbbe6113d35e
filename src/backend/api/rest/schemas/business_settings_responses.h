#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// The business's own details; reg_date is a calendar day or null.
Field business_settings_response();

}  // namespace quorvel::http
