#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/interfaces/i_certificate_identity.h"
#include "domain/models/certificates/certificate_identity_info.h"

namespace quorvel {

// Finds client identities among the certificates the platform holds.
class ICertificateProvider {
public:
    virtual ~ICertificateProvider() = default;

    // The first identity whose summary contains the label, exactly or after folding "-" to blanks
    // and case. Throws CertificateNotFoundError when none matches or none can be listed.
    virtual std::shared_ptr<ICertificateIdentity> find_identity_by_label(const std::string& label) = 0;

    // Every identity whose certificate reads, for a picker. Throws CertificateNotFoundError
    // when the identities cannot be listed.
    virtual std::vector<CertificateIdentityInfo> list_identities() = 0;
};

}  // namespace quorvel
