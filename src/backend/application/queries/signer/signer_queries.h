#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/commands/signer/signer_working_folder.h"
#include "common/json.h"
#include "domain/interfaces/i_pdf_signing_service.h"

namespace quorvel {

// The identities that can sign, by label, for the user to pick one.
class ListSigningCertificatesQueryHandler {
public:
    explicit ListSigningCertificatesQueryHandler(std::unique_ptr<IPdfSigningService> service)
        : service_(std::move(service)) {}

    // Empty when there is no token to read.
    std::vector<std::string> handle() { return service_->list_certificate_labels(); }

private:
    std::unique_ptr<IPdfSigningService> service_;
};

// The certificate of the identity a label names; read on a worker thread like signing.
class GetSigningCertificateInfoQueryHandler {
public:
    explicit GetSigningCertificateInfoQueryHandler(std::unique_ptr<IPdfSigningService> service)
        : service_(std::move(service)) {}

    // Absent when the certificate cannot be read; throws when the label finds no identity.
    std::optional<SigningCertificateInfo> handle(const std::string& cert_label);

    static json to_dict(const SigningCertificateInfo& info);

private:
    std::unique_ptr<IPdfSigningService> service_;
};

struct SignedFile {
    std::string content;
    std::string offered_name;
};

// A signed file for its download; it is removed a while after the download starts.
class GetSignedFileQueryHandler {
public:
    GetSignedFileQueryHandler(SignerWorkingFolder folder, std::chrono::milliseconds keep_after_download)
        : folder_(std::move(folder)), keep_after_download_(keep_after_download) {}

    // Absent for a name that finds no file of the folder. The file is read, then its removal is
    // scheduled. Throws std::runtime_error when it cannot be read.
    std::optional<SignedFile> handle(const std::string& filename);

private:
    SignerWorkingFolder folder_;
    std::chrono::milliseconds keep_after_download_;
};

}  // namespace quorvel
