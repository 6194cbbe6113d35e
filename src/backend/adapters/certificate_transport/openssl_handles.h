/*
 * Deleters and unique_ptr aliases that free an X509 or an EVP_PKEY with OpenSSL's own free
 * function when the owner goes.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace quorvel::pkcs11 {

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct EvpPkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

using X509Ptr = std::unique_ptr<X509, X509Free>;
using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, EvpPkeyFree>;

}  // namespace quorvel::pkcs11
