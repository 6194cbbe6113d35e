#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapters/certificate_transport/pkcs11_identity.h"

namespace quorvel::pkcs11 {

// Every identity on every token the module shows, tokens and certificates in the module's
// order. An identity is a certificate with a private key of the same id. Listing never logs
// in (a wrong PIN tried at every listing would lock the token): while a token hides its
// private keys, each certificate that is not a certificate authority's counts as one.
// Throws std::runtime_error with the reason when a token cannot be read.
std::vector<std::shared_ptr<Pkcs11Identity>> list_identities(const std::string& module_path,
                                                             const std::optional<std::string>& pin);

}  // namespace quorvel::pkcs11
