#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"identities": [{"label", "expires_at"}]}
Field certificate_identity_list_response();

}  // namespace quorvel::http
