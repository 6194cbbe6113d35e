/*
 * Builds the reference-data query handlers. Only the known-business handler needs the database.
 * The company check gets a CloudBusinessApiClient and the exchange-rate handler a BnrRatesPage,
 * while the counties and banks handlers are default-constructed with no dependencies.
 */
#include "api/rest/dependencies/reference_data.h"

#include "adapters/exchange_rates/bnr_rates_page.h"
#include "adapters/known_business/cloud_business_api_client.h"
#include "persistence/repositories/known_businesses/known_business_repository.h"

namespace quorvel::deps {

GetKnownBusinessQueryHandler get_get_known_business_query_handler(db::Session& s) {
    return GetKnownBusinessQueryHandler(std::make_unique<KnownBusinessRepository>(s));
}
CheckCompanyQueryHandler get_check_company_query_handler() {
    // Passed as a shared_ptr, not a unique_ptr like the other dependencies here.
    return CheckCompanyQueryHandler(std::make_shared<CloudBusinessApiClient>());
}
ListRomanianCountiesQueryHandler get_list_romanian_counties_query_handler() { return {}; }
ListSupportedBanksQueryHandler get_list_supported_banks_query_handler() { return {}; }
GetExchangeRatesQueryHandler get_get_exchange_rates_query_handler() {
    return GetExchangeRatesQueryHandler(std::make_unique<BnrRatesPage>());
}

}  // namespace quorvel::deps
