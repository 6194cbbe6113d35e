#pragma once

#include "application/queries/efactura/list_certificate_identities_query.h"

namespace quorvel::deps {

ListCertificateIdentitiesQueryHandler get_list_certificate_identities_query_handler();

}  // namespace quorvel::deps
