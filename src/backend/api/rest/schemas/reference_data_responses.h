#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"counties": [{"name", "code", "display"}]}
Field county_list_response();
// KnownBusinessSchema: name, cui, reg_com (or null), euid (or null).
Field known_business_response();
// The register's own company object, passed through: any keys.
Field company_check_response();
// {"banks": [{"name"}]}
Field bank_list_response();
// {"exchange_rates": {<code>: <RON value>}}
Field exchange_rates_response();

}  // namespace quorvel::http
