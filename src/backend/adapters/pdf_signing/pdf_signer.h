#pragma once

#include <filesystem>
#include <optional>

#include "adapters/pdf_signing/token_signer.h"
#include "domain/models/signing/pdf_signature.h"

namespace quorvel {

// Adds a visible, signed signature field to a PDF by an incremental update: the input's bytes
// stay unchanged at the start of the output, followed by the new field, its stamp and the
// detached CMS signature.
class PDFSigner {
public:
    PDFSigner(TokenSigner& signer, std::filesystem::path stamp_image)
        : signer_(signer), stamp_image_(std::move(stamp_image)) {}

    // False when anything fails; the reason is logged.
    bool sign_pdf(const std::filesystem::path& input_pdf_path, const std::filesystem::path& output_pdf_path,
                  const PdfSignatureRequest& request);

    std::optional<SigningCertificateInfo> get_certificate_info() const { return signer_.get_certificate_info(); }

private:
    void sign(const std::filesystem::path& input, const std::filesystem::path& output, const PdfSignatureRequest& request);

    TokenSigner& signer_;
    std::filesystem::path stamp_image_;
};

}  // namespace quorvel
