/*
 * Implements the PDF signing interface on PKCS#11 tokens through a certificate provider. Listing
 * labels and reading a certificate's details only query the provider. Signing looks up the
 * identity by label, loads its key into a new TokenSigner for that call and hands it to a
 * PDFSigner along with the stamp image. The default constructor takes the module and PIN from the
 * settings and the stamp from the resource folder.
 */
#include "adapters/pdf_signing/pkcs11_pdf_signing_service.h"

#include "adapters/certificate_transport/native_identity.h"
#include "adapters/pdf_signing/pdf_signer.h"
#include "adapters/pdf_signing/token_signer.h"
#include "application/errors/errors.h"
#include "common/log.h"
#include "common/runtime.h"
#include "config/settings.h"
#include "domain/models/certificates/http_errors.h"

namespace quorvel {

Pkcs11PdfSigningService::Pkcs11PdfSigningService()
    : Pkcs11PdfSigningService({settings().pkcs11_module, settings().pkcs11_pin},
                              runtime().resource_dir / "assets/stamp.png") {}

std::vector<std::string> Pkcs11PdfSigningService::list_certificate_labels() {
    std::vector<std::string> labels;
    try {
        // Only a missing token or certificate becomes an empty list; other errors from the
        // provider propagate.
        for (const auto& identity : provider_.list_identities()) labels.push_back(identity.label);
    } catch (const CertificateNotFoundError& e) {
        // No token to read is no certificate to offer.
        log::warning(e.what());
    }
    return labels;
}

// The certificate only: reading it needs no login, so no PIN is asked for here.
std::optional<SigningCertificateInfo> Pkcs11PdfSigningService::certificate_info(const std::string& label) {
    if (label.empty()) throw InvalidValueError("Certificate label is required. Please select a certificate.");
    const auto identity = provider_.find_identity_by_label(label);
    // The qualified name calls the free function rather than this member of the same name, which
    // would hide it.
    return quorvel::certificate_info(identity->get_native_identity().certificate.get());
}

bool Pkcs11PdfSigningService::sign_pdf(const std::string& label, const std::filesystem::path& input,
                                       const std::filesystem::path& output, const PdfSignatureRequest& request) {
    // A signer is made for each call and freed when the call returns; an empty or unknown label
    // throws from create_signer instead of giving false.
    const auto signer = create_signer(provider_, label);
    return PDFSigner(*signer, stamp_image_).sign_pdf(input, output, request);
}

}  // namespace quorvel
