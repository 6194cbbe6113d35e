/*
 * Holds the cloud session in memory and its lasting part in a credential store, each behind its
 * own mutex, so a slow credential store does not block readers of the in-memory state. save, get
 * and clear replace, copy or drop the whole optional state, while renew changes only the token
 * fields. The persisted part is three separate entries, written and erased one by one.
 */
#include "application/stores/cloud_auth_store.h"

#include <exception>

namespace quorvel {

void InMemoryCloudAuthStore::save(CloudAuthState state) {
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
}

std::optional<CloudAuthState> InMemoryCloudAuthStore::get() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void InMemoryCloudAuthStore::clear() {
    std::lock_guard lock(mutex_);
    state_.reset();
}

bool InMemoryCloudAuthStore::is_authenticated() const {
    std::lock_guard lock(mutex_);
    // A state with an empty ID token counts as signed out.
    return state_ && !state_->id_token.empty();
}

void InMemoryCloudAuthStore::renew(const std::string& refresh_token, const std::string& id_token,
                                   std::chrono::system_clock::time_point expires_at) {
    std::lock_guard lock(mutex_);
    // A missing state or a different refresh token means a sign-out or a new sign-in happened
    // meanwhile, so the renewed token is dropped.
    if (!state_ || state_->refresh_token != refresh_token) return;
    state_->id_token = id_token;
    state_->token_expires_at = expires_at;
}

void InMemoryCloudAuthStore::persist(const std::string& refresh_token, const std::string& email,
                                     const std::string& name) {
    std::lock_guard lock(credentials_mutex_);
    credentials_->put(kRefreshTokenEntry, refresh_token);
    credentials_->put(kEmailEntry, email);
    credentials_->put(kNameEntry, name);
}

std::optional<PersistedCloudAuth> InMemoryCloudAuthStore::get_persisted() {
    std::lock_guard lock(credentials_mutex_);
    auto refresh_token = credentials_->get(kRefreshTokenEntry);
    // An empty stored refresh token is treated like a missing one.
    if (!refresh_token || refresh_token->empty()) return std::nullopt;
    return PersistedCloudAuth{*refresh_token, credentials_->get(kEmailEntry).value_or(""),
                              credentials_->get(kNameEntry).value_or("")};
}

void InMemoryCloudAuthStore::clear_persisted() {
    std::lock_guard lock(credentials_mutex_);
    std::exception_ptr first;
    // Each entry is tried even after one fails, so one failing key does not leave the others
    // behind.
    for (const char* entry : {kRefreshTokenEntry, kEmailEntry, kNameEntry}) {
        try {
            credentials_->erase(entry);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace quorvel
