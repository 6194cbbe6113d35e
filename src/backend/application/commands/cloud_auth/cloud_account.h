#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "application/stores/cloud_auth_store.h"
#include "domain/interfaces/i_cloud_account_api.h"
#include "domain/interfaces/i_credential_store.h"
#include "domain/interfaces/i_firebase_auth.h"

namespace quorvel {

// The process's cloud account: the sign-in service, the cloud's account calls and the session
// store. Cheap to build; the store is made, and a kept session restored, on first use.
class CloudAccount {
public:
    static constexpr std::chrono::seconds kRefreshMargin{300};
    static constexpr long long kNewTokenLifetime = 3600;

    CloudAccount(std::shared_ptr<IFirebaseAuth> auth, std::shared_ptr<ICloudAccountApi> api,
                 std::shared_ptr<ICredentialStore> credentials, std::string firebase_api_key);

    InMemoryCloudAuthStore& store();
    IFirebaseAuth& auth() { return *auth_; }
    ICloudAccountApi& api() { return *api_; }
    const std::string& firebase_api_key() const { return firebase_api_key_; }

    // A usable ID token, renewed first when it expires within the margin; absent when signed out.
    std::optional<std::string> get_valid_firebase_token();

private:
    void restore();

    std::shared_ptr<ICloudAccountApi> api_;
    std::shared_ptr<ICredentialStore> credentials_;
    std::string firebase_api_key_;
    std::once_flag created_;
    std::unique_ptr<InMemoryCloudAuthStore> store_;
    // Last, so it goes first: its callback threads use everything above.
    std::shared_ptr<IFirebaseAuth> auth_;
};

}  // namespace quorvel
