/*
 * Implements the cloud sign-in commands over one shared CloudAccount. Saving first has the cloud
 * validate the ID token and only then writes the session to memory and to the credential store;
 * disconnecting clears both. Starting ANAF authorisation needs a valid token and takes the URL
 * from the cloud's JSON answer. Google sign-in hands the save step to a callback that the sign-in
 * service runs later.
 */
#include "application/commands/cloud_auth/cloud_auth_commands.h"

#include <exception>

#include "application/errors/errors.h"
#include "common/json.h"
#include "common/log.h"

namespace quorvel {

using Clock = std::chrono::system_clock;

void SaveCloudAuthCommandHandler::handle(const SaveCloudAuthCommand& command) {
    const CloudAnswer answer = account_.api().validate_token(command.id_token);
    if (answer.unreachable) throw InvalidValueError("Could not reach cloud server: " + *answer.unreachable);
    // Only 200 and 201 count as accepted. Any other status, other 2xx codes included, throws with
    // the status and the body.
    if (answer.status != 200 && answer.status != 201)
        throw InvalidValueError("Cloud token validation failed: " + std::to_string(answer.status) + " " + answer.text);
    log::info("Firebase token validated with cloud server");

    auto& store = account_.store();
    // Memory is written before the credential store, so a keychain failure below still leaves a
    // working session, but only for this process.
    store.save({command.id_token, command.refresh_token, Clock::now() + std::chrono::seconds(command.expires_in),
                command.email, command.name});
    try {
        // Only the refresh token, email and name are persisted; restore later obtains a new ID
        // token from the refresh token.
        store.persist(command.refresh_token, command.email, command.name);
    } catch (const std::exception& e) {
        log::warning(std::string("Could not persist auth to keychain: ") + e.what());
    }
    log::info("Cloud auth state saved for " + command.email);
}

void DisconnectCloudAuthCommandHandler::handle(const DisconnectCloudAuthCommand&) {
    auto& store = account_.store();
    // Memory is cleared first and unconditionally, so a failing credential store cannot keep the
    // user signed in for this process.
    store.clear();
    try {
        store.clear_persisted();
    } catch (const std::exception&) {
        // Nothing to do about a credential store out of reach; the session in memory is gone.
    }
    log::info("Cloud auth tokens cleared");
}

std::string StartAnafOAuthCommandHandler::handle(const StartAnafOAuthCommand& command) {
    const auto token = account_.get_valid_firebase_token();
    if (!token) throw InvalidValueError("Not signed in to cloud account");
    const CloudAnswer answer = account_.api().anaf_start(*token, command.cif);
    if (answer.unreachable) throw InvalidValueError("Could not reach cloud server: " + *answer.unreachable);
    if (answer.status != 200)
        throw InvalidValueError("Cloud server returned " + std::to_string(answer.status) + ": " + answer.text);
    // With exceptions turned off, bad JSON parses to a discarded value that is_object rejects, so
    // a malformed body ends in the same InvalidValueError as a missing field.
    const json data = json::parse(answer.text, nullptr, false);
    if (!data.is_object() || !data.contains("authorization_url") || !data["authorization_url"].is_string())
        throw InvalidValueError("No authorization_url in response: " + answer.text);
    log::info("Got ANAF OAuth URL for CIF " + command.cif);
    return data["authorization_url"].get<std::string>();
}

void StartGoogleSignInCommandHandler::handle(const StartGoogleSignInCommand&) {
    // The lambda captures the account by reference rather than the handler, because the callback
    // can run after handle returns; the account must outlive the flow.
    CloudAccount& account = account_;
    account.auth().start_google_auth_flow([&account](const GoogleSignIn& sign_in) {
        try {
            // Errors are caught here because the callback has no caller to receive them. The
            // lifetime is taken as kNewTokenLifetime, that is 3600 seconds.
            SaveCloudAuthCommandHandler(account).handle(
                {sign_in.id_token, sign_in.refresh_token, CloudAccount::kNewTokenLifetime, sign_in.email, sign_in.name});
            log::info("Google sign-in completed for " + sign_in.email);
        } catch (const std::exception& e) {
            log::error(std::string("Failed to save auth tokens: ") + e.what());
        }
    });
}

}  // namespace quorvel
