#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ClientProjectResponse: a project of one client, with its own rate when it overrides the client's.
const Schema& client_project_response_schema();

Field client_project_response();
Field client_project_list_response();

}  // namespace quorvel::http
