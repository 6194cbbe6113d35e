/*
 * Wraps a token identity as a signer. It holds the identity's certificate and chain and a private
 * key handle loaded from the token. It signs data with RSA PKCS#1 v1.5 while holding the token
 * module's mutex. It also formats a certificate's subject, issuer, serial and validity for
 * display. create_signer finds the identity by label and builds the signer, and the key is loaded
 * in the constructor.
 */
#include "adapters/pdf_signing/token_signer.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <ctime>

#include "adapters/certificate_transport/certificate_names.h"
#include "adapters/certificate_transport/native_identity.h"
#include "adapters/certificate_transport/token_private_key.h"
#include "application/errors/errors.h"
#include "common/ascii.h"
#include "common/clock.h"
#include "common/log.h"

namespace quorvel {
namespace {

// Matches without regard to case, so "SHA256" is accepted; any other name throws.
const EVP_MD* digest_named(const std::string& name) {
    const std::string lower = ascii_lower(name);
    if (lower == "sha256") return EVP_sha256();
    if (lower == "sha384") return EVP_sha384();
    if (lower == "sha512") return EVP_sha512();
    throw SigningError("Unsupported digest algorithm: " + name);
}

std::string openssl_reason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// A name with one attribute per line, in the certificate's order ("CN=...\nO=...").
std::string name_lines(const X509_NAME* name) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // RFC 2253 style, but bytes with the high bit set are not escaped, one attribute goes on each
    // line and the order is not reversed, so non-ASCII names stay readable in the certificate's
    // order.
    X509_NAME_print_ex(bio.get(), name, 0, (XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB & ~XN_FLAG_SEP_MASK & ~XN_FLAG_DN_REV) | XN_FLAG_SEP_MULTILINE);
    char* data = nullptr;
    // The memory BIO's data is not NUL-terminated, so the returned length bounds the string.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

std::string serial_decimal(const X509* cert) {
    // Converts the serial through a BIGNUM to decimal text; a serial with bytes 01 00 gives "256".
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr), BN_free);
    if (!bn) throw std::runtime_error("certificate serial number cannot be read");
    char* text = BN_bn2dec(bn.get());
    std::string out(text);
    OPENSSL_free(text);
    return out;
}

std::string time_text(const ASN1_TIME* time) {
    std::tm tm{};
    if (ASN1_TIME_to_tm(time, &tm) != 1) throw std::runtime_error("certificate validity cannot be read");
    // ASN.1 times are UTC, so timegm, not mktime, turns the broken-down time into an instant.
    return to_utc_iso(std::chrono::system_clock::from_time_t(timegm(&tm)));
}

}  // namespace

// Throws when the identity has no readable certificate; the key is loaded before anything is
// logged. The logged count adds one for the signing certificate itself.
TokenSigner::TokenSigner(std::shared_ptr<ICertificateIdentity> identity) : identity_(std::move(identity)) {
    const NativeIdentity& native = identity_->get_native_identity();
    if (!native.certificate)
        throw SigningError("Failed to extract certificate from identity: the token's copy cannot be read");
    key_ = pkcs11::load_private_key(native);
    log::info("✓ Extracted private key from identity");
    if (!native.chain.empty())
        log::info("✓ Built certificate chain with " + std::to_string(native.chain.size() + 1) + " certificates");
    else
        log::info("✓ Using single certificate (no chain)");
    log::info("✓ Loaded certificate: " + pkcs11::subject_summary(native.certificate.get()));
}

TokenSigner::~TokenSigner() = default;

X509* TokenSigner::certificate() const { return identity_->get_native_identity().certificate.get(); }

std::vector<X509*> TokenSigner::chain() const {
    std::vector<X509*> out;
    for (const auto& cert : identity_->get_native_identity().chain) out.push_back(cert.get());
    return out;
}

// The mutex of the identity's module, taken both here and in detached_cms so that key operations
// on one module do not overlap.
std::mutex& TokenSigner::token_mutex() const { return identity_->get_native_identity().module->mutex(); }

std::string TokenSigner::sign_raw(std::string_view data, const std::string& digest_algorithm, bool dry_run) {
    const EVP_MD* md = digest_named(digest_algorithm);
    // A dry run returns 256 placeholder bytes without touching the token; the digest name is still
    // checked first.
    if (dry_run) return std::string(256, '0');

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_PKEY_CTX* pctx = nullptr;
    // The lock is taken before initialising, because setting up and using the key both reach the
    // token.
    std::lock_guard lock(token_mutex());
    if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, md, nullptr, key_.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
        throw SigningError("Signature operation failed: " + openssl_reason());
    // The first call gives only an upper bound for the size; the second writes the signature and
    // sets size to its real length, which the resize below applies.
    size_t size = 0;
    if (EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw SigningError("Signature operation failed: " + openssl_reason());
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw SigningError("Signature operation failed: " + openssl_reason());
    if (size == 0) throw SigningError("Signature operation failed: no signature data returned");
    signature.resize(size);
    return signature;
}

std::optional<SigningCertificateInfo> TokenSigner::get_certificate_info() const { return certificate_info(certificate()); }

// A null certificate gives nothing, and a field that cannot be read is logged and also gives
// nothing instead of throwing.
std::optional<SigningCertificateInfo> certificate_info(const X509* cert) {
    if (cert == nullptr) return std::nullopt;
    try {
        return SigningCertificateInfo{name_lines(X509_get_subject_name(cert)), name_lines(X509_get_issuer_name(cert)),
                                      serial_decimal(cert), time_text(X509_get0_notBefore(cert)),
                                      time_text(X509_get0_notAfter(cert))};
    } catch (const std::exception& e) {
        log::warning(std::string("Could not read certificate information: ") + e.what());
        return std::nullopt;
    }
}

std::unique_ptr<TokenSigner> create_signer(ICertificateProvider& provider, const std::string& cert_label) {
    // An empty label is refused before the provider is asked, with the same message
    // certificate_info uses.
    if (cert_label.empty()) throw InvalidValueError("Certificate label is required. Please select a certificate.");
    return std::make_unique<TokenSigner>(provider.find_identity_by_label(cert_label));
}

}  // namespace quorvel
