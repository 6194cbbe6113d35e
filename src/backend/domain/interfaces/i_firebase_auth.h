#pragma once

#include <functional>
#include <string>

#include "domain/models/cloud_auth/cloud_auth_state.h"

namespace quorvel {

// Google sign-in through the system browser, and the token service that renews ID tokens.
class IFirebaseAuth {
public:
    using SignInHandler = std::function<void(const GoogleSignIn&)>;

    virtual ~IFirebaseAuth() = default;
    // Opens the browser and returns at once; the handler runs on the callback's own thread once a
    // sign-in with an ID token has arrived. Throws when no callback port can be opened.
    virtual void start_google_auth_flow(SignInHandler handler) = 0;
    // Throws an invalid-value error when the token service refuses or answers no token.
    virtual RefreshedIdToken refresh_id_token(const std::string& refresh_token, const std::string& api_key) = 0;
};

}  // namespace quorvel
