#pragma once

#include <openssl/x509.h>

#include <string>

namespace quorvel::pkcs11 {

// A name's common name, or the whole name in RFC 4514 form when it has none.
std::string name_summary(const X509_NAME* name);

// The certificate's subject summary: how identities are labelled and found.
std::string subject_summary(const X509* cert);
std::string issuer_summary(const X509* cert);

// The end of the certificate's validity as an ISO date-time in UTC.
std::string expires_at_utc(const X509* cert);

// A certificate that may sign others: it can stand in a chain but is nobody's identity.
bool is_certificate_authority(X509* cert);

}  // namespace quorvel::pkcs11
