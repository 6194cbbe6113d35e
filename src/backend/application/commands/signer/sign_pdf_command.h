#pragma once

#include <memory>
#include <string>

#include "application/commands/signer/signer_working_folder.h"
#include "common/file_content.h"
#include "common/json.h"
#include "domain/interfaces/i_pdf_signing_service.h"
#include "domain/models/signing/pdf_signature.h"

namespace quorvel {

struct SignPdfCommand {
    std::string cert_label;
    std::string filename;  // as uploaded
    FileContent content;
    PdfSignatureRequest request;
};

struct SignPdfResult {
    bool success = false;
    std::string signed_filename;  // when it succeeded

    json to_dict() const {
        if (!success) return {{"success", false}, {"error", "Failed to sign PDF"}};
        return {{"success", true},
                {"signed_filename", signed_filename},
                {"download_url", "/api/signer/download/" + signed_filename}};
    }
};

// Signs an uploaded PDF into the working folder. The signing runs on a worker thread: the token
// may take seconds, and the server keeps answering meanwhile.
class SignPdfCommandHandler {
public:
    SignPdfCommandHandler(std::unique_ptr<IPdfSigningService> service, SignerWorkingFolder folder)
        : service_(std::move(service)), folder_(std::move(folder)) {}

    // InvalidValueError "Only PDF files are allowed" for a name not ending in ".pdf"; any other
    // failure is logged and thrown on.
    SignPdfResult handle(const SignPdfCommand& command);

private:
    std::unique_ptr<IPdfSigningService> service_;
    SignerWorkingFolder folder_;
};

}  // namespace quorvel
