#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"status": "started"}
Field auth_started_response();
// is_signed_in, email, name, anaf_connected, anaf_cif, anaf_expires_at
Field auth_status_response();
// {"authorization_url"}
Field anaf_authorization_response();

}  // namespace quorvel::http
