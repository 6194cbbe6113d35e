/*
 * Walks every initialized token of a loaded module while holding the module's lock, and pairs each
 * certificate with a private key of the same CKA_ID. It builds one Pkcs11Identity per certificate
 * that has a key or, while the token hides its keys behind a login, per certificate that is not a
 * certificate authority. Each identity holds a reference to the module, its own reference to the
 * X509, and the issuers found among the same token's certificates.
 */
#include "adapters/certificate_transport/identity_listing.h"

#include <openssl/x509v3.h>

#include <algorithm>
#include <stdexcept>

#include "adapters/certificate_transport/certificate_names.h"

namespace quorvel::pkcs11 {
namespace {

std::vector<unsigned char> id_of(const unsigned char* id, size_t length) {
    return id == nullptr ? std::vector<unsigned char>{} : std::vector<unsigned char>(id, id + length);
}

// Keys count as hidden when the token requires a login and either the login state cannot be
// queried or no session is logged in; a token that needs no login always shows its keys.
bool private_keys_hidden(PKCS11_SLOT* slot) {
    if (!slot->token->loginRequired) return false;
    int logged_in = 0;
    return PKCS11_is_logged_in(slot, 0, &logged_in) != 0 || !logged_in;
}

// The certificates that chain `cert` up, nearest first, each issuing the one before it.
std::vector<X509Ptr> chain_of(X509* cert, PKCS11_CERT* certs, unsigned int count) {
    std::vector<X509Ptr> chain;
    // Marking each candidate once used means no certificate is picked twice, so certificates that
    // issue each other in a cycle cannot make the walk loop forever.
    std::vector<bool> used(count, false);
    X509* current = cert;
    while (X509_check_issued(current, current) != X509_V_OK) {  // a self-signed one ends the chain
        X509* issuer = nullptr;
        for (unsigned int i = 0; i < count && issuer == nullptr; ++i) {
            X509* candidate = certs[i].x509;
            // The starting certificate is skipped by content comparison, so it never appears in
            // its own chain.
            if (used[i] || candidate == nullptr || X509_cmp(candidate, cert) == 0) continue;
            if (X509_check_issued(candidate, current) == X509_V_OK) {
                used[i] = true;
                issuer = candidate;
            }
        }
        if (issuer == nullptr) break;
        // The token's list keeps its own reference; the chain takes one more, which X509Ptr frees.
        X509_up_ref(issuer);
        chain.emplace_back(issuer);
        current = issuer;
    }
    return chain;
}

}  // namespace

std::vector<std::shared_ptr<Pkcs11Identity>> list_identities(const std::string& module_path,
                                                             const std::optional<std::string>& pin) {
    std::shared_ptr<Module> module = Module::open(module_path);
    std::lock_guard lock(module->mutex());
    std::vector<std::shared_ptr<Pkcs11Identity>> identities;
    for (unsigned int s = 0; s < module->slot_count(); ++s) {
        PKCS11_SLOT* slot = &module->slots()[s];
        if (slot->token == nullptr || !slot->token->initialized) continue;
        const std::string token_label = slot->token->label != nullptr ? slot->token->label : "";

        PKCS11_CERT* certs = nullptr;
        unsigned int cert_count = 0;
        if (PKCS11_enumerate_certs(slot->token, &certs, &cert_count) != 0)
            throw std::runtime_error("cannot list the certificates on token '" + token_label + "'");
        PKCS11_KEY* keys = nullptr;
        unsigned int key_count = 0;
        if (PKCS11_enumerate_keys(slot->token, &keys, &key_count) != 0)
            throw std::runtime_error("cannot list the keys on token '" + token_label + "'");
        const bool hidden = private_keys_hidden(slot);

        for (unsigned int c = 0; c < cert_count; ++c) {
            PKCS11_CERT& cert = certs[c];
            const std::vector<unsigned char> id = id_of(cert.id, cert.id_len);
            // A certificate without an id cannot be matched to a key and is never listed.
            if (id.empty()) continue;
            const bool has_key = std::any_of(keys, keys + key_count, [&](const PKCS11_KEY& key) {
                return id_of(key.id, key.id_len) == id;
            });
            // An unreadable certificate stays in the list; whoever reads the list skips it.
            const bool counts = has_key || (hidden && (cert.x509 == nullptr || !is_certificate_authority(cert.x509)));
            if (!counts) continue;

            NativeIdentity native;
            native.module = module;
            native.slot = slot;
            native.key_id = id;
            native.pin = pin;
            if (cert.x509 != nullptr) {
                X509_up_ref(cert.x509);
                native.certificate.reset(cert.x509);
                native.chain = chain_of(cert.x509, certs, cert_count);
            }
            identities.push_back(std::make_shared<Pkcs11Identity>(std::move(native)));
        }
    }
    return identities;
}

}  // namespace quorvel::pkcs11
