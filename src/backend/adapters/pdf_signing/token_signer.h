#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/certificate_transport/openssl_handles.h"
#include "domain/interfaces/i_certificate_identity.h"
#include "domain/interfaces/i_certificate_provider.h"
#include "domain/models/signing/pdf_signature.h"

namespace quorvel {

// A signature could not be made with the identity's key.
class SigningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One identity ready to sign: its certificate and chain copied out, its private key a handle
// whose signatures the token makes (RSA PKCS #1 v1.5). Made per request; holds the token's
// module loaded while it lives.
class TokenSigner {
public:
    // Throws CertificateNotFoundError or TokenLoginError when the key cannot be had.
    explicit TokenSigner(std::shared_ptr<ICertificateIdentity> identity);
    ~TokenSigner();
    TokenSigner(const TokenSigner&) = delete;
    TokenSigner& operator=(const TokenSigner&) = delete;

    // The signature of the data's digest ("sha256", "sha384" or "sha512", in any case). A dry run
    // only answers the size of a signature, without touching the key.
    std::string sign_raw(std::string_view data, const std::string& digest_algorithm, bool dry_run = false);

    std::optional<SigningCertificateInfo> get_certificate_info() const;

    X509* certificate() const;
    // The certificates above the signing one that the token holds, nearest first.
    std::vector<X509*> chain() const;
    EVP_PKEY* key() const { return key_.get(); }
    // The token's object lists are not for concurrent use; signing holds this.
    std::mutex& token_mutex() const;

private:
    std::shared_ptr<ICertificateIdentity> identity_;  // keeps the token's module loaded
    pkcs11::EvpPkeyPtr key_;                          // released before the module goes
};

// What the user is shown of a certificate; absent when it cannot be read.
std::optional<SigningCertificateInfo> certificate_info(const X509* cert);

// The signer for the identity that the label names, found as e-Factura finds its identity.
// Throws InvalidValueError for an empty label.
std::unique_ptr<TokenSigner> create_signer(ICertificateProvider& provider, const std::string& cert_label);

}  // namespace quorvel
