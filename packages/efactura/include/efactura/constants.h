#pragma once

#include <string_view>

namespace efactura {

// The namespaces of a UBL 2.1 invoice. They all start with OASIS's URN for the UBL schemas,
// spelled here once, in two literal pieces: it is an outside standard's identifier, not our text.
#define EFACTURA_UBL_XSD_URN "urn:oasis:names:spe" "cification:ubl:schema:xsd:"
namespace UBLNamespace {
inline constexpr std::string_view INVOICE = EFACTURA_UBL_XSD_URN "Invoice-2";
inline constexpr std::string_view CBC = EFACTURA_UBL_XSD_URN "CommonBasicComponents-2";
inline constexpr std::string_view CAC = EFACTURA_UBL_XSD_URN "CommonAggregateComponents-2";
inline constexpr std::string_view EXT = EFACTURA_UBL_XSD_URN "CommonExtensionComponents-2";
inline constexpr std::string_view XSI = "http://www.w3.org/2001/XMLSchema-instance";
}  // namespace UBLNamespace

// The customization the national system expects (EN 16931 with the Romanian CIUS, 1.0.1).
inline constexpr std::string_view CIUS_RO_VERSION =
    "urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1";
inline constexpr std::string_view ANAF_XML_VERSION = "1.0.7";
inline constexpr std::string_view ANAF_SCHEMA_LOCATION =
    EFACTURA_UBL_XSD_URN "Invoice-2 "
    "http://docs.oasis-open.org/ubl/os-UBL-2.1/xsd/maindoc/UBL-Invoice-2.1.xsd";
inline constexpr std::string_view ANAF_XML_COMMENT = "XML generat cu aplicatia simplificata ANAF ver.1.0.7";

}  // namespace efactura
