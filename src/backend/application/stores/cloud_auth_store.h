#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "domain/interfaces/i_credential_store.h"
#include "domain/models/cloud_auth/cloud_auth_state.h"

namespace quorvel {

// The process's cloud session: at most one state, always read or replaced whole under one lock,
// since the sign-in thread writes it while requests read it. The credential store keeps only the
// refresh token, e-mail and name.
class InMemoryCloudAuthStore {
public:
    static constexpr const char* kRefreshTokenEntry = "firebase_refresh_token";
    static constexpr const char* kEmailEntry = "firebase_email";
    static constexpr const char* kNameEntry = "firebase_name";

    explicit InMemoryCloudAuthStore(std::shared_ptr<ICredentialStore> credentials)
        : credentials_(std::move(credentials)) {}

    void save(CloudAuthState state);
    std::optional<CloudAuthState> get() const;
    void clear();
    bool is_authenticated() const;
    // A renewed ID token, kept only while the session it was renewed for is still the current one
    // (a sign-out during the renewal wins).
    void renew(const std::string& refresh_token, const std::string& id_token,
               std::chrono::system_clock::time_point expires_at);

    // These throw when the credential store fails; callers decide whether that matters.
    void persist(const std::string& refresh_token, const std::string& email, const std::string& name);
    // Absent when no refresh token is kept; e-mail and name empty when missing.
    std::optional<PersistedCloudAuth> get_persisted();
    // Tries every entry, then throws the first failure if there was one.
    void clear_persisted();

private:
    mutable std::mutex mutex_;
    std::optional<CloudAuthState> state_;
    std::shared_ptr<ICredentialStore> credentials_;
    std::mutex credentials_mutex_;
};

}  // namespace quorvel
