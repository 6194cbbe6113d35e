/*
 * Wires the cloud account and the handler for its status query. The account is assembled from a
 * Firebase auth manager, the cloud account API, the desktop Secret Service store and the
 * configured Firebase API key. The status handler gets the business fiscal code through a
 * callback, so the database is touched only when that code is asked for.
 */
#include "api/rest/dependencies/cloud_auth.h"

#include "adapters/credential_store/secret_service_store.h"
#include "adapters/firebase_auth/firebase_auth_manager.h"
#include "adapters/quorvel_cloud/cloud_account_api.h"
#include "config/settings.h"
#include "persistence/repositories/business_settings/business_settings_repository.h"

namespace quorvel::deps {

// Each call builds a new account with its own service objects. The caller owns the result.
std::unique_ptr<CloudAccount> make_cloud_account() {
    return std::make_unique<CloudAccount>(std::make_shared<FirebaseAuthManager>(), std::make_shared<CloudAccountApi>(),
                                          std::make_shared<SecretServiceStore>(), settings().firebase_api_key);
}

GetCloudAuthStatusQueryHandler get_get_cloud_auth_status_query_handler(CloudAccount& account,
                                                                        std::function<db::Session&()> session) {
    // The lambda owns the moved session getter and calls it only when invoked. It yields the cui
    // when the business identifiers hold the Romanian variant, and an empty string for any other
    // variant.
    return GetCloudAuthStatusQueryHandler(account, [session = std::move(session)]() -> std::string {
        const Business business = BusinessSettingsRepository(session()).get();
        const auto* ids = std::get_if<RomanianBusinessIdentifiers>(&business.identifiers);
        return ids ? ids->cui : std::string();
    });
}

}  // namespace quorvel::deps
