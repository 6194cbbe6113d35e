#pragma once

#include <memory>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_certificate_provider.h"

namespace quorvel {

struct CertificateIdentityDTO {
    std::string label;
    std::string expires_at;

    json to_dict() const { return {{"label", label}, {"expires_at", expires_at}}; }
};

// The client certificates e-Factura calls may present, for the user to pick one by its label.
struct ListCertificateIdentitiesQuery {};

class ListCertificateIdentitiesQueryHandler {
public:
    explicit ListCertificateIdentitiesQueryHandler(std::unique_ptr<ICertificateProvider> provider)
        : provider_(std::move(provider)) {}

    // Throws CertificateNotFoundError with the reason when the tokens cannot be read.
    std::vector<CertificateIdentityDTO> handle(const ListCertificateIdentitiesQuery&) {
        std::vector<CertificateIdentityDTO> out;
        for (auto& info : provider_->list_identities())
            out.push_back({std::move(info.label), std::move(info.expires_at)});
        return out;
    }

private:
    std::unique_ptr<ICertificateProvider> provider_;
};

}  // namespace quorvel
