/*
 * Carries out the signer queries. It reads a certificate's details through the signing service and
 * turns them into JSON. It also hands over a signed file from the working folder and schedules
 * that file's removal.
 */
#include "application/queries/signer/signer_queries.h"

#include <fstream>
#include <future>
#include <sstream>

namespace quorvel {

std::optional<SigningCertificateInfo> GetSigningCertificateInfoQueryHandler::handle(const std::string& cert_label) {
    // std::launch::async runs the read on its own thread and get() waits for it, so the caller
    // blocks. An exception thrown by the service is rethrown by get().
    return std::async(std::launch::async, [&] { return service_->certificate_info(cert_label); }).get();
}

json GetSigningCertificateInfoQueryHandler::to_dict(const SigningCertificateInfo& info) {
    return {{"subject", info.subject},
            {"issuer", info.issuer},
            {"serial_number", info.serial_number},
            {"not_valid_before", info.not_valid_before},
            {"not_valid_after", info.not_valid_after}};
}

std::optional<SignedFile> GetSignedFileQueryHandler::handle(const std::string& filename) {
    const auto path = folder_.find(filename);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that failed to open leaves `in` failed, so this throws before any removal is
    // scheduled.
    if (!in) throw std::runtime_error("Could not read " + filename);
    // Removal is scheduled only after a successful read, so a failed read leaves the file in
    // place.
    SignerWorkingFolder::remove_later(*path, keep_after_download_);
    return SignedFile{bytes.str(), SignerWorkingFolder::offered_name(filename)};
}

}  // namespace quorvel
