#pragma once

#include <optional>
#include <string>

#include "domain/interfaces/i_certificate_provider.h"

namespace quorvel {

// Identities on the PKCS#11 tokens one module shows; through p11-kit's proxy, every token the
// system knows.
class Pkcs11CertificateProvider : public ICertificateProvider {
public:
    struct Options {
        std::string module_path;
        std::optional<std::string> pin;  // handed to the identities for their token's login
    };

    // The module and PIN from the process settings.
    Pkcs11CertificateProvider();
    explicit Pkcs11CertificateProvider(Options options) : options_(std::move(options)) {}

    std::shared_ptr<ICertificateIdentity> find_identity_by_label(const std::string& label) override;
    std::vector<CertificateIdentityInfo> list_identities() override;

private:
    std::vector<std::shared_ptr<ICertificateIdentity>> all_identities();

    Options options_;
};

}  // namespace quorvel
