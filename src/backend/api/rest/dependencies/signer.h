#pragma once

#include "application/commands/signer/sign_pdf_command.h"
#include "application/queries/signer/signer_queries.h"

namespace quorvel::deps {

// The signing working folder: "uploads" in the program's temporary folder, cleared at start.
SignerWorkingFolder get_signer_working_folder();

ListSigningCertificatesQueryHandler get_list_signing_certificates_query_handler();
GetSigningCertificateInfoQueryHandler get_get_signing_certificate_info_query_handler();
SignPdfCommandHandler get_sign_pdf_command_handler();
GetSignedFileQueryHandler get_get_signed_file_query_handler();

}  // namespace quorvel::deps
