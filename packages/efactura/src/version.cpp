/*
 * Returns the fixed customization identifier string for CIUS-RO invoices, held in static storage.
 */
#include "efactura/version.h"

namespace efactura {

const char* customization_id() {
    return "urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1";
}

}  // namespace efactura
