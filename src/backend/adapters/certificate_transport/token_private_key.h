#pragma once

#include "adapters/certificate_transport/native_identity.h"
#include "adapters/certificate_transport/openssl_handles.h"

namespace quorvel::pkcs11 {

// The identity's private key as an OpenSSL key whose signatures the token makes. Logs in with
// the identity's PIN when the token hides its keys until then. Throws TokenLoginError ("Token PIN
// required" without a PIN) and CertificateNotFoundError when the token holds no such key.
EvpPkeyPtr load_private_key(const NativeIdentity& identity);

}  // namespace quorvel::pkcs11
