#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"last_efactura_sync": local time with offset (ISO 8601) or null}
Field app_state_response();

}  // namespace quorvel::http
