/*
 * Declares the reference-data handler factories. Only get_get_known_business_query_handler takes a
 * db::Session; the other four take no arguments because their handlers need no database.
 */
#pragma once

#include "application/queries/exchange_rates/get_exchange_rates_query.h"
#include "application/queries/reference_data/check_company_query.h"
#include "application/queries/reference_data/get_known_business_query.h"
#include "application/queries/reference_data/reference_data_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

GetKnownBusinessQueryHandler get_get_known_business_query_handler(db::Session& session);
CheckCompanyQueryHandler get_check_company_query_handler();
ListRomanianCountiesQueryHandler get_list_romanian_counties_query_handler();
ListSupportedBanksQueryHandler get_list_supported_banks_query_handler();
GetExchangeRatesQueryHandler get_get_exchange_rates_query_handler();

}  // namespace quorvel::deps
