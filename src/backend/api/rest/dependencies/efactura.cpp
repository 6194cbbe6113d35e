#include "api/rest/dependencies/efactura.h"

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"

namespace quorvel::deps {

ListCertificateIdentitiesQueryHandler get_list_certificate_identities_query_handler() {
    return ListCertificateIdentitiesQueryHandler(std::make_unique<Pkcs11CertificateProvider>());
}

}  // namespace quorvel::deps
