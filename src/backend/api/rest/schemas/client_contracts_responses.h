#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ClientContractResponse: date-times as ISO 8601 text, not plain days.
const Schema& client_contract_response_schema();

Field client_contract_response();
// {"contracts": [ClientContractResponse], "total_count": n}
Field client_contract_list_response();

}  // namespace quorvel::http
