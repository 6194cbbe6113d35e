/*
 * Builds a detached CMS signature over a byte string with a TokenSigner's certificate, chain and
 * key, and estimates how many bytes such a signature needs. detached_cms creates an open CMS
 * structure, adds the chain certificates, adds the signer and then finalizes over the data before
 * serializing it to DER. cms_size_estimate adds up a signature's size, the certificates' DER
 * lengths and a fixed margin. The PDF signer reserves room with the estimate before any bytes are
 * signed, then fills that room with detached_cms's output.
 */
#include "adapters/pdf_signing/cms_signature.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <memory>
#include <mutex>

namespace quorvel::pdf_signing {
namespace {

// Pops only the oldest queued OpenSSL error and clears the rest of the queue, so a later failure
// is not reported with a stale reason.
std::string openssl_reason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

}  // namespace

std::string detached_cms(TokenSigner& signer, std::string_view signed_bytes) {
    // CMS_PARTIAL keeps the structure open so a signer can be added after creation; CMS_BINARY
    // stops newline translation so the bytes are digested exactly as given; CMS_DETACHED leaves
    // the content out of the output.
    constexpr unsigned int kFlags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(nullptr, nullptr, nullptr, nullptr, kFlags), CMS_ContentInfo_free);
    if (!cms) throw SigningError("Signature operation failed: " + openssl_reason());
    for (X509* cert : signer.chain())
        if (CMS_add1_cert(cms.get(), cert) != 1) throw SigningError("Signature operation failed: " + openssl_reason());

    // The token hashes nothing: OpenSSL digests the signed attributes and the token signs the
    // digest with the RSA PKCS #1 v1.5 mechanism, as sign_raw does.
    std::lock_guard lock(signer.token_mutex());
    // The lock taken above is held until the function returns, which covers CMS_final, where the
    // key is used to sign.
    if (CMS_add1_signer(cms.get(), signer.certificate(), signer.key(), EVP_sha256(), kFlags) == nullptr)
        throw SigningError("Signature operation failed: " + openssl_reason());
    std::unique_ptr<BIO, decltype(&BIO_free)> data(
        BIO_new_mem_buf(signed_bytes.data(), static_cast<int>(signed_bytes.size())), BIO_free);
    // CMS_final reads the data, puts its SHA-256 digest into the signed attributes and signs those
    // attributes with the token's key.
    if (!data || CMS_final(cms.get(), data.get(), nullptr, kFlags) != 1)
        throw SigningError("Signature operation failed: " + openssl_reason());

    // Two-pass DER encoding: a call with a null output only returns the length, and the second
    // call writes into the string and advances out.
    const int size = i2d_CMS_ContentInfo(cms.get(), nullptr);
    if (size <= 0) throw SigningError("Signature operation failed: " + openssl_reason());
    std::string der(static_cast<size_t>(size), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_CMS_ContentInfo(cms.get(), &out);
    return der;
}

// Takes the larger of the dry-run signature and the key size, then adds each certificate's DER
// length and 2048 bytes for attributes and structure. Example: a 256-byte key and certificates of
// 1500 and 1400 bytes give 256 + 2900 + 2048 = 5204.
size_t cms_size_estimate(TokenSigner& signer) {
    size_t size = signer.sign_raw({}, "sha256", true).size();
    size_t key_bytes = static_cast<size_t>(EVP_PKEY_get_size(signer.key()));
    if (key_bytes > size) size = key_bytes;
    size += static_cast<size_t>(i2d_X509(signer.certificate(), nullptr));
    for (X509* cert : signer.chain()) size += static_cast<size_t>(i2d_X509(cert, nullptr));
    return size + 2048;
}

}  // namespace quorvel::pdf_signing
