/*
 * Gives a token identity's subject label, refusing with std::runtime_error when the certificate
 * could not be copied from the token.
 */
#include "adapters/certificate_transport/pkcs11_identity.h"

#include <stdexcept>

#include "adapters/certificate_transport/certificate_names.h"

namespace quorvel {

std::string Pkcs11Identity::subject_summary() const {
    if (!native_.certificate) throw std::runtime_error("the certificate on the token cannot be read");
    return pkcs11::subject_summary(native_.certificate.get());
}

}  // namespace quorvel
