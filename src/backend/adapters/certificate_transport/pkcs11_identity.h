#pragma once

#include "adapters/certificate_transport/native_identity.h"
#include "domain/interfaces/i_certificate_identity.h"

namespace quorvel {

// A certificate on a PKCS#11 token whose private key sits beside it.
class Pkcs11Identity : public ICertificateIdentity {
public:
    explicit Pkcs11Identity(NativeIdentity native) : native_(std::move(native)) {}

    const NativeIdentity& get_native_identity() const override { return native_; }
    // Throws std::runtime_error when the token's certificate cannot be read.
    std::string subject_summary() const override;

private:
    NativeIdentity native_;
};

}  // namespace quorvel
