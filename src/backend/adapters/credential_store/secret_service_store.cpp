/*
 * Stores, reads and removes named secrets in the desktop Secret Service through libsecret's
 * synchronous calls. Every call uses the same schema and matches items on two attributes, service
 * and account. That is why an entry written by put is found by get and erase under the same name.
 * Any GError is turned into std::runtime_error by fail, which frees the error first.
 */
#include "adapters/credential_store/secret_service_store.h"

#include <libsecret/secret.h>

#include <stdexcept>

namespace quorvel {
namespace {

const SecretSchema* schema() {
    // A function-local static, so the schema is built once and outlives every call that points to
    // it. The entry whose name is nullptr ends the attribute list.
    static const SecretSchema kSchema = {
        "ro.quorvel.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &kSchema;
}

[[noreturn]] void fail(GError* error, const char* what) {
    // Copies the message into a std::string before freeing the error, because error->message
    // belongs to the GError.
    std::string message = std::string(what) + ": " + (error && error->message ? error->message : "unknown error");
    if (error) g_error_free(error);
    throw std::runtime_error(message);
}

}  // namespace

void SecretServiceStore::put(const std::string& entry, const std::string& value) {
    GError* error = nullptr;
    const std::string label = "Quorvel " + entry;
    // The trailing nullptr ends libsecret's attribute list. If an item with the same service and
    // account already exists, storing updates it instead of adding a second one.
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       value.c_str(), nullptr, &error, "service", kService,
                                                       "account", entry.c_str(), nullptr);
    if (!stored || error) fail(error, "Secret Service refused to store the entry");
}

std::optional<std::string> SecretServiceStore::get(const std::string& entry) {
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", kService, "account",
                                                entry.c_str(), nullptr);
    if (error) fail(error, "Secret Service lookup failed");
    // A missing entry is not an error: the lookup returns null without setting error, and get
    // returns nullopt.
    if (!secret) return std::nullopt;
    std::string value(secret);
    // Frees the secret with libsecret's own function, and only after it has been copied into
    // value.
    secret_password_free(secret);
    return value;
}

void SecretServiceStore::erase(const std::string& entry) {
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", kService, "account", entry.c_str(), nullptr);
    // Clearing a name that has no stored item sets no error, so erasing an absent entry does
    // nothing.
    if (error) fail(error, "Secret Service could not remove the entry");
}

}  // namespace quorvel
