#pragma once

#include <chrono>
#include <string>

namespace quorvel {

// The signed-in cloud session. The ID token lives in memory only.
struct CloudAuthState {
    std::string id_token;
    std::string refresh_token;
    std::chrono::system_clock::time_point token_expires_at;  // UTC
    std::string email;
    std::string name;
};

// What survives a restart, kept in the operating system's credential store.
struct PersistedCloudAuth {
    std::string refresh_token;
    std::string email;
    std::string name;
};

// What the sign-in page hands back through the loopback callback.
struct GoogleSignIn {
    std::string id_token;
    std::string refresh_token;
    std::string email;
    std::string name;
};

// A new ID token from the token service.
struct RefreshedIdToken {
    std::string id_token;
    long long expires_in = 3600;  // seconds
};

}  // namespace quorvel
