/*
 * Implements the lazily built session store and the token accessor. The first call to store()
 * creates the in-memory store over the credential store and then tries once to turn a kept refresh
 * token into a fresh ID token. get_valid_firebase_token reads that store: it answers the cached
 * token while more than the margin is left, and otherwise renews the token through the sign-in
 * service first.
 */
#include "application/commands/cloud_auth/cloud_account.h"

#include <exception>

#include "common/log.h"

namespace quorvel {

using Clock = std::chrono::system_clock;

CloudAccount::CloudAccount(std::shared_ptr<IFirebaseAuth> auth, std::shared_ptr<ICloudAccountApi> api,
                           std::shared_ptr<ICredentialStore> credentials, std::string firebase_api_key)
    : api_(std::move(api)),
      credentials_(std::move(credentials)),
      firebase_api_key_(std::move(firebase_api_key)),
      auth_(std::move(auth)) {}

InMemoryCloudAuthStore& CloudAccount::store() {
    // call_once makes concurrent first callers wait until creation and restore have finished.
    // restore uses store_ directly, because calling store() from inside would re-enter the same
    // once_flag.
    std::call_once(created_, [this] {
        store_ = std::make_unique<InMemoryCloudAuthStore>(credentials_);
        restore();
    });
    return *store_;
}

// Errors from reading, refreshing or clearing are logged or swallowed, never thrown. A failed
// refresh also drops the kept credentials.
void CloudAccount::restore() {
    std::optional<PersistedCloudAuth> kept;
    try {
        kept = store_->get_persisted();
    } catch (const std::exception& e) {
        log::warning(std::string("Could not read cloud auth from keychain: ") + e.what());
        return;
    }
    if (!kept) return;
    try {
        const RefreshedIdToken fresh = auth_->refresh_id_token(kept->refresh_token, firebase_api_key_);
        // The expiry is now plus expires_in seconds; for example, 3600 gives one hour from this
        // moment. The kept refresh token, email and name are reused as they are.
        store_->save({fresh.id_token, kept->refresh_token, Clock::now() + std::chrono::seconds(fresh.expires_in),
                      kept->email, kept->name});
        log::info("Restored cloud auth session for " + kept->email);
    } catch (const std::exception& e) {
        log::warning(std::string("Could not restore cloud auth from keychain (token may be expired): ") + e.what());
        try {
            store_->clear_persisted();
        } catch (const std::exception&) {
            // Already reported by the read above when the store is out of reach.
        }
    }
}

std::optional<std::string> CloudAccount::get_valid_firebase_token() {
    auto state = store().get();
    if (!state) return std::nullopt;
    // With the 300 s margin, a token that expires in 10 minutes is answered as is. One that
    // expires in 4 minutes is renewed first.
    if (state->token_expires_at > Clock::now() + kRefreshMargin) return state->id_token;
    try {
        const RefreshedIdToken fresh = auth_->refresh_id_token(state->refresh_token, firebase_api_key_);
        store().renew(state->refresh_token, fresh.id_token, Clock::now() + std::chrono::seconds(fresh.expires_in));
        log::info("Firebase token refreshed successfully");
        return fresh.id_token;
    } catch (const std::exception& e) {
        log::error(std::string("Failed to refresh Firebase token: ") + e.what());
        // After a failed refresh the stored token is still answered, even though it is within the
        // margin and may already be past its expiry.
        return state->id_token;
    }
}

}  // namespace quorvel
