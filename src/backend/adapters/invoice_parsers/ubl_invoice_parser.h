#pragma once

#include <string>
#include <string_view>

#include "efactura/decimal.h"

namespace quorvel {

// The four facts the synchronisation keeps from an invoice XML.
struct ParsedInvoiceData {
    std::string invoice_number;
    efactura::Decimal total_amount;  // the tax-inclusive total, exact
    std::string currency;
    std::string xml_hash;
};

// Reads a UBL 2.1 invoice's number, currency and total from the root's own children, never
// from lines or parties, and stamps the file with the hash of its exact bytes.
class UBLInvoiceParser {
public:
    // SHA-256 of the bytes as given, 64 lowercase hex digits; no canonicalisation.
    static std::string compute_xml_hash(std::string_view xml_content);

    // Throws InvalidValueError with a message naming what is missing or malformed.
    ParsedInvoiceData parse_content(std::string_view xml_content) const;
};

}  // namespace quorvel
