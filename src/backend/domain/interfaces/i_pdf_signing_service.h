#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/signing/pdf_signature.h"

namespace quorvel {

// Signs PDF files with an identity whose private key stays in its store (a token).
class IPdfSigningService {
public:
    virtual ~IPdfSigningService() = default;

    // The label of every identity that can sign, in the store's order.
    virtual std::vector<std::string> list_certificate_labels() = 0;

    // The certificate of the identity found by the label; absent when it cannot be read.
    // Throws InvalidValueError for an empty label, CertificateNotFoundError for an unknown one.
    virtual std::optional<SigningCertificateInfo> certificate_info(const std::string& label) = 0;

    // Signs the input into the output by an incremental update. False when the signing fails
    // (the reason is logged); throws like certificate_info when the identity cannot be had.
    virtual bool sign_pdf(const std::string& label, const std::filesystem::path& input,
                          const std::filesystem::path& output, const PdfSignatureRequest& request) = 0;
};

}  // namespace quorvel
