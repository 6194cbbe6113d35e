#pragma once

#include <string>

#include "application/commands/cloud_auth/cloud_account.h"

namespace quorvel {

struct SaveCloudAuthCommand {
    std::string id_token;
    std::string refresh_token;
    long long expires_in = CloudAccount::kNewTokenLifetime;
    std::string email;
    std::string name;
};

// Keeps a session once the cloud has accepted its ID token. Throws an invalid-value error when
// the cloud refuses the token or cannot be reached; nothing is kept then.
class SaveCloudAuthCommandHandler {
public:
    explicit SaveCloudAuthCommandHandler(CloudAccount& account) : account_(account) {}
    void handle(const SaveCloudAuthCommand& command);

private:
    CloudAccount& account_;
};

struct DisconnectCloudAuthCommand {};

// Forgets the session in memory and in the credential store.
class DisconnectCloudAuthCommandHandler {
public:
    explicit DisconnectCloudAuthCommandHandler(CloudAccount& account) : account_(account) {}
    void handle(const DisconnectCloudAuthCommand& command);

private:
    CloudAccount& account_;
};

struct StartAnafOAuthCommand {
    std::string cif;
};

// Asks the cloud where the user authorises it at ANAF; answers that URL.
class StartAnafOAuthCommandHandler {
public:
    explicit StartAnafOAuthCommandHandler(CloudAccount& account) : account_(account) {}
    std::string handle(const StartAnafOAuthCommand& command);

private:
    CloudAccount& account_;
};

struct StartGoogleSignInCommand {};

// Opens the browser at the sign-in page; the session is saved in the background once the page
// calls back. Throws when no callback port can be opened.
class StartGoogleSignInCommandHandler {
public:
    explicit StartGoogleSignInCommandHandler(CloudAccount& account) : account_(account) {}
    void handle(const StartGoogleSignInCommand& command);

private:
    CloudAccount& account_;
};

}  // namespace quorvel
