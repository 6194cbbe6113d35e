#pragma once

#include <string>
#include <string_view>

#include "adapters/pdf_signing/token_signer.h"

namespace quorvel::pdf_signing {

// A detached CMS (PKCS #7) signature over the bytes, SHA-256, with the signing certificate and
// the chain the token holds. The signed attributes are signed by the token's key.
std::string detached_cms(TokenSigner& signer, std::string_view signed_bytes);

// Room enough for what detached_cms makes with this signer: the certificates, a signature of
// the key's size (sign_raw's dry run) and the attributes around them.
size_t cms_size_estimate(TokenSigner& signer);

}  // namespace quorvel::pdf_signing
