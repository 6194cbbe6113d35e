#pragma once

#include <libp11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapters/certificate_transport/openssl_handles.h"
#include "adapters/certificate_transport/pkcs11_module.h"
#include "domain/interfaces/i_certificate_identity.h"

namespace quorvel {

// An identity on a PKCS#11 token: the certificate is copied out, the key stays on the token
// and is found again by its id when a handshake needs it.
struct NativeIdentity {
    std::shared_ptr<pkcs11::Module> module;  // keeps the module loaded and the slot valid
    PKCS11_SLOT* slot = nullptr;
    pkcs11::X509Ptr certificate;             // null when the token's copy cannot be read
    std::vector<unsigned char> key_id;       // CKA_ID shared by the certificate and its key
    std::vector<pkcs11::X509Ptr> chain;      // the token's certificates above this one, nearest first
    std::optional<std::string> pin;          // for the token login; never printed
};

}  // namespace quorvel
