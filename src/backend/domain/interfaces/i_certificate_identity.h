#pragma once

#include <string>

namespace quorvel {

// What the platform needs to present an identity in a TLS handshake (a token slot, the
// certificate and the key's id on Linux). Defined by the platform's transport adapter.
struct NativeIdentity;

// A client certificate whose private key the platform holds.
class ICertificateIdentity {
public:
    virtual ~ICertificateIdentity() = default;
    virtual const NativeIdentity& get_native_identity() const = 0;
    // The certificate subject's common name, or the whole subject (RFC 4514) when it has none.
    virtual std::string subject_summary() const = 0;
};

}  // namespace quorvel
