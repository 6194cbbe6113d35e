/*
 * Builds the PDF signing handlers, each with its own new Pkcs11PdfSigningService. The sign handler
 * and the signed-file handler both get get_signer_working_folder, so they use the same folder
 * under temp_directory().
 */
#include "api/rest/dependencies/signer.h"

#include "adapters/pdf_signing/pkcs11_pdf_signing_service.h"
#include "common/temp_file.h"
#include "config/settings.h"

namespace quorvel::deps {

SignerWorkingFolder get_signer_working_folder() { return SignerWorkingFolder(temp_directory() / "uploads"); }

ListSigningCertificatesQueryHandler get_list_signing_certificates_query_handler() {
    return ListSigningCertificatesQueryHandler(std::make_unique<Pkcs11PdfSigningService>());
}

GetSigningCertificateInfoQueryHandler get_get_signing_certificate_info_query_handler() {
    return GetSigningCertificateInfoQueryHandler(std::make_unique<Pkcs11PdfSigningService>());
}

SignPdfCommandHandler get_sign_pdf_command_handler() {
    return SignPdfCommandHandler(std::make_unique<Pkcs11PdfSigningService>(), get_signer_working_folder());
}

GetSignedFileQueryHandler get_get_signed_file_query_handler() {
    // Converts the settings TTL from seconds to milliseconds before the cast to long long; for
    // example, 300 becomes 300000 ms.
    const auto keep = std::chrono::milliseconds(static_cast<long long>(settings().signed_file_ttl_seconds * 1000));
    return GetSignedFileQueryHandler(get_signer_working_folder(), keep);
}

}  // namespace quorvel::deps
