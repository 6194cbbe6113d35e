/*
 * Produces the labels shown for certificates: a name's common name as UTF-8, or else the whole
 * name printed in RFC 2253 style with non-ASCII bytes left unescaped; also the end of validity as
 * a UTC ISO string, and whether the certificate may act as a certificate authority.
 */
#include "adapters/certificate_transport/certificate_names.h"

#include <openssl/bio.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "common/clock.h"

namespace quorvel::pkcs11 {
namespace {

std::string rfc4514(const X509_NAME* name) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // UTF-8 stays as it is rather than escaped byte by byte.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

}  // namespace

std::string name_summary(const X509_NAME* name) {
    if (name == nullptr) return "";
    // Searching from -1 starts at the first entry, so a name with several common names is
    // summarised by the first one.
    const int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index >= 0) {
        const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
        unsigned char* utf8 = nullptr;
        const int length = ASN1_STRING_to_UTF8(&utf8, value);
        // A negative length means the entry could not be converted to UTF-8, and the whole name is
        // printed instead.
        if (length >= 0) {
            std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
            OPENSSL_free(utf8);
            return text;
        }
    }
    return rfc4514(name);
}

std::string subject_summary(const X509* cert) { return name_summary(X509_get_subject_name(cert)); }

std::string issuer_summary(const X509* cert) { return name_summary(X509_get_issuer_name(cert)); }

std::string expires_at_utc(const X509* cert) {
    std::tm tm{};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &tm) != 1)
        throw std::runtime_error("certificate end of validity cannot be read");
    // timegm reads the broken-down time as UTC, so the local time zone never shifts the result.
    return to_utc_iso(std::chrono::system_clock::from_time_t(timegm(&tm)));
}

bool is_certificate_authority(X509* cert) { return X509_check_ca(cert) != 0; }

}  // namespace quorvel::pkcs11
