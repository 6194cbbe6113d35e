#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// DocumentResponse: a stored file's record as every endpoint answers it; the hash stays out.
const Schema& document_response_schema();

Field document_response();
Field document_list_response();

}  // namespace quorvel::http
