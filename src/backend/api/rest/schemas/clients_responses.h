#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ClientResponse: every client field, its custom fields and whether a contract makes it active.
const Schema& client_response_schema();

Field client_response();
// {"clients": [ClientResponse]}
Field client_list_response();

}  // namespace quorvel::http
