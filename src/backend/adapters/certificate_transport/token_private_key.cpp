/*
 * Finds the identity's private key on its PKCS#11 token and hands it back as an OpenSSL key, with
 * all token access held under the module's mutex. The first lookup runs without logging in. Only
 * when it finds nothing does the code log in with the PIN and look once more, so a token that
 * shows its keys before login never needs the PIN.
 */
#include "adapters/certificate_transport/token_private_key.h"

#include <openssl/err.h>

#include <algorithm>
#include <mutex>

#include "adapters/certificate_transport/certificate_names.h"
#include "domain/models/certificates/http_errors.h"

namespace quorvel::pkcs11 {
namespace {

// Matches on the key ID bytes, comparing both length and content. A failed enumeration is reported
// the same way as no match, as nullptr. On success the result points into the token's enumerated
// key array.
PKCS11_KEY* find_key(const NativeIdentity& identity) {
    PKCS11_KEY* keys = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_keys(identity.slot->token, &keys, &count) != 0) return nullptr;
    for (unsigned int i = 0; i < count; ++i) {
        if (keys[i].id != nullptr && keys[i].id_len == identity.key_id.size() &&
            std::equal(identity.key_id.begin(), identity.key_id.end(), keys[i].id))
            return &keys[i];
    }
    return nullptr;
}

void log_in(const NativeIdentity& identity) {
    int logged_in = 0;
    // An existing session needs no login. If the login-state query itself fails, the code falls
    // through to the checks below instead of trusting it.
    if (PKCS11_is_logged_in(identity.slot, 0, &logged_in) == 0 && logged_in) return;
    if (!identity.slot->token->loginRequired) return;
    if (!identity.pin || identity.pin->empty()) throw TokenLoginError("Token PIN required");
    if (PKCS11_login(identity.slot, 0, identity.pin->c_str()) != 0) {
        // Clears OpenSSL's error queue so that the failed login does not show up in later,
        // unrelated OpenSSL calls.
        ERR_clear_error();
        throw TokenLoginError("Token PIN rejected");
    }
}

}  // namespace

EvpPkeyPtr load_private_key(const NativeIdentity& identity) {
    std::lock_guard lock(identity.module->mutex());
    PKCS11_KEY* key = find_key(identity);
    if (key == nullptr) {
        log_in(identity);
        key = find_key(identity);
    }
    const std::string who = identity.certificate ? subject_summary(identity.certificate.get()) : "the certificate";
    if (key == nullptr) throw CertificateNotFoundError("The token holds no private key for " + who);
    // The key stays on the token; only this wrapper comes back, and signatures made with it are
    // done by the token.
    EvpPkeyPtr pkey(PKCS11_get_private_key(key));
    if (!pkey) throw CertificateNotFoundError("The private key for " + who + " cannot be used");
    return pkey;
}

}  // namespace quorvel::pkcs11
