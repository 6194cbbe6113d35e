#pragma once

#include <optional>
#include <string>

namespace quorvel {

// One identity as a certificate picker shows it.
struct CertificateIdentityInfo {
    std::string label;       // the certificate's subject summary
    std::string expires_at;  // the certificate's end of validity, ISO date-time in UTC
    std::optional<std::string> issuer;  // the issuer's summary, when it can be read
};

}  // namespace quorvel
