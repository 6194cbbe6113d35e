#pragma once

#include <filesystem>

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"
#include "domain/interfaces/i_pdf_signing_service.h"

namespace quorvel {

// PDF signing with the identities of the PKCS#11 tokens e-Factura uses: found by the same
// labels, the key kept on the token, the stamp image from the program's resources.
class Pkcs11PdfSigningService : public IPdfSigningService {
public:
    // The module and PIN from the process settings.
    Pkcs11PdfSigningService();
    Pkcs11PdfSigningService(Pkcs11CertificateProvider::Options options, std::filesystem::path stamp_image)
        : provider_(std::move(options)), stamp_image_(std::move(stamp_image)) {}

    std::vector<std::string> list_certificate_labels() override;
    std::optional<SigningCertificateInfo> certificate_info(const std::string& label) override;
    bool sign_pdf(const std::string& label, const std::filesystem::path& input, const std::filesystem::path& output,
                  const PdfSignatureRequest& request) override;

private:
    Pkcs11CertificateProvider provider_;
    std::filesystem::path stamp_image_;
};

}  // namespace quorvel
