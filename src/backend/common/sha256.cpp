/*
 * Computes SHA-256 with OpenSSL in three forms: a one-shot hex string, a form that writes hex into
 * the caller's buffer without allocating, and an incremental hasher. The one-shot and incremental
 * forms go through the EVP interface and share to_hex. The buffer form uses the low-level SHA256
 * functions instead.
 */
#include "common/sha256.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace quorvel {
namespace {

// Each byte becomes two lowercase digits, high half first, so 0xAB gives ab.
std::string to_hex(const unsigned char* digest, unsigned int length) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

}  // namespace

// The one-shot functions skip the provider look-up that EVP does for every digest, which costs
// more than hashing a statement row. They are deprecated, not gone, in OpenSSL 3.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void sha256_hex_into(std::initializer_list<std::string_view> pieces, char* out) {
    SHA256_CTX context;
    SHA256_Init(&context);
    for (std::string_view piece : pieces) SHA256_Update(&context, piece.data(), piece.size());
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &context);
    static const char* hex = "0123456789abcdef";
    // out must have room for exactly 64 characters; no terminator is written.
    for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 0x0f];
    }
}
#pragma GCC diagnostic pop

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return to_hex(digest, length);
}

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

// The constructor throws when the context could not be allocated or set up for SHA-256, so every
// later call can rely on md.
Sha256::Sha256() : context_(std::make_unique<Context>()) {
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
}

// The destructor is defined here, where Context is a complete type, so that unique_ptr can delete
// it.
Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
    if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) throw std::runtime_error("SHA-256 failed");
}

std::string Sha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->md, digest, &length) != 1) throw std::runtime_error("SHA-256 failed");
    return to_hex(digest, length);
}

}  // namespace quorvel
