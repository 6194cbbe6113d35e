#include "adapters/efactura/efactura_client_factories.h"

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"
#include "adapters/certificate_transport/pkcs11_http_client.h"
#include "adapters/efactura/cloud_efactura_api_client.h"
#include "adapters/efactura/efactura_api_client.h"
#include "application/errors/errors.h"
#include "config/settings.h"

namespace quorvel {
namespace {

// Made once: the settings it reads do not change while the program runs.
ICertificateProvider& certificate_provider() {
    static Pkcs11CertificateProvider provider;
    return provider;
}

// A typo must not send invoices to the wrong system, nor reach into another URL.
const std::string& anaf_environment() {
    const std::string& environment = settings().anaf_environment;
    if (environment != "prod" && environment != "test")
        throw InvalidValueError("QUORVEL_ANAF_ENVIRONMENT must be 'prod' or 'test', not '" + environment + "'");
    return environment;
}

}  // namespace

std::unique_ptr<IEFactura> create_certificate_efactura_client(const std::string& cert_label, const std::string& cif) {
    if (cert_label.empty()) throw InvalidValueError("Certificate label is required. Please select a certificate.");
    const std::string& environment = anaf_environment();
    auto identity = certificate_provider().find_identity_by_label(cert_label);
    return std::make_unique<EFacturaAPIClient>(std::make_shared<Pkcs11HttpClient>(std::move(identity)), cif, environment);
}

std::unique_ptr<IEFactura> create_cloud_efactura_client(const std::string& firebase_token, const std::string& cif) {
    return std::make_unique<CloudEFacturaAPIClient>(firebase_token, cif);
}

}  // namespace quorvel
