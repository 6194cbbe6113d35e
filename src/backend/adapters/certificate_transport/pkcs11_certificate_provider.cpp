/*
 * Adapts the token listing to the certificate provider interface: each call loads the configured
 * module and lists the identities afresh, turning any listing failure into
 * CertificateNotFoundError. Lookup by label matches subject summaries, first exactly and then
 * loosely. The info listing gives subject, end of validity and issuer for each identity whose
 * certificate and end date can be read.
 */
#include "adapters/certificate_transport/pkcs11_certificate_provider.h"

#include <stdexcept>

#include "adapters/certificate_transport/certificate_names.h"
#include "adapters/certificate_transport/identity_listing.h"
#include "common/ascii.h"
#include "common/log.h"
#include "config/settings.h"
#include "domain/models/certificates/http_errors.h"

namespace quorvel {
namespace {

// Labels are typed by hand: "COMPANY-KEY" finds "Company Key".
std::string normalised(std::string text) {
    // Only hyphens become spaces and the rest goes through ascii_lower, so "COMPANY-KEY" and
    // "Company Key" both become "company key"; other punctuation still has to match.
    for (char& c : text)
        if (c == '-') c = ' ';
    return ascii_lower(text);
}

}  // namespace

Pkcs11CertificateProvider::Pkcs11CertificateProvider()
    : Pkcs11CertificateProvider(Options{settings().pkcs11_module, settings().pkcs11_pin}) {}

std::vector<std::shared_ptr<ICertificateIdentity>> Pkcs11CertificateProvider::all_identities() {
    std::vector<std::shared_ptr<ICertificateIdentity>> identities;
    try {
        for (auto& identity : pkcs11::list_identities(options_.module_path, options_.pin))
            identities.push_back(std::move(identity));
    } catch (const std::exception& e) {
        throw CertificateNotFoundError(std::string("Failed to query keychain for identities: ") + e.what());
    }
    return identities;
}

std::shared_ptr<ICertificateIdentity> Pkcs11CertificateProvider::find_identity_by_label(const std::string& label) {
    const auto identities = all_identities();
    // An empty list gets its own message, apart from a label that matched nothing.
    if (identities.empty()) throw CertificateNotFoundError("No identities found in keychain");

    const std::string wanted = normalised(label);
    std::vector<std::string> seen;
    for (const auto& identity : identities) {
        std::string summary;
        try {
            summary = identity->subject_summary();
        } catch (const std::exception&) {
            continue;  // a certificate that cannot be read names nobody
        }
        seen.push_back(summary);
        // For each identity the case-sensitive substring test runs first, then the normalised one;
        // the first identity in listing order that passes either is returned, so a short label
        // matching several certificates gets the earliest.
        if (summary.find(label) != std::string::npos) {
            log::info("✓ Found identity (exact match): " + summary);
            return identity;
        }
        if (normalised(summary).find(wanted) != std::string::npos) {
            log::info("✓ Found identity (fuzzy match): " + summary);
            return identity;
        }
    }

    std::string message = "No identity found with label containing: '" + label + "'\nAvailable certificates:";
    // The list held identities at this point, so "None" appears only when every summary threw.
    if (seen.empty()) message += "\n  - None";
    for (const auto& summary : seen) message += "\n  - " + summary;
    throw CertificateNotFoundError(message);
}

std::vector<CertificateIdentityInfo> Pkcs11CertificateProvider::list_identities() {
    std::vector<CertificateIdentityInfo> out;
    for (const auto& identity : all_identities()) {
        const X509* cert = identity->get_native_identity().certificate.get();
        // Identities whose certificate could not be read are left out rather than reported.
        if (cert == nullptr) continue;
        try {
            out.push_back({pkcs11::subject_summary(cert), pkcs11::expires_at_utc(cert), pkcs11::issuer_summary(cert)});
        } catch (const std::exception&) {
            continue;  // an unreadable end of validity: not offered
        }
    }
    return out;
}

}  // namespace quorvel
