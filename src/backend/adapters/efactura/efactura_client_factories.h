#pragma once

#include <memory>
#include <string>

#include "domain/interfaces/i_efactura.h"

namespace quorvel {

// ANAF's production service called with the token identity the label names. Throws
// InvalidValueError for an empty label, CertificateNotFoundError or TokenLoginError when the
// identity cannot be found or used.
std::unique_ptr<IEFactura> create_certificate_efactura_client(const std::string& cert_label, const std::string& cif);

// The service reached through the cloud in the name of the signed-in user.
std::unique_ptr<IEFactura> create_cloud_efactura_client(const std::string& firebase_token, const std::string& cif);

}  // namespace quorvel
