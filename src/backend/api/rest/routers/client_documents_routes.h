#pragma once

#include "api/rest/framework/router.h"

namespace quorvel::http {

// Upload, list, download and delete of the files kept for one contract or one client.
void add_contract_document_routes(RouteGroup& clients_group);
void add_client_document_routes(RouteGroup& clients_group);

}  // namespace quorvel::http
