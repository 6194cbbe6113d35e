#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// What an e-Factura message keeps from its invoice XML.
struct InvoiceXmlFacts {
    std::string invoice_number;
    double total_amount = 0;  // tax-inclusive
    std::string currency;
    std::string xml_hash;  // SHA-256 hex of the exact bytes
};

// Reads the XML files e-Factura archives hold.
class IEFacturaXmlReader {
public:
    virtual ~IEFacturaXmlReader() = default;
    // Throws with a message naming what is missing when the XML is no invoice.
    virtual InvoiceXmlFacts parse_content(std::string_view xml_content) const = 0;
    // The errorMessage texts of an ANAF error report, in order; empty when it names none or is
    // no XML.
    virtual std::vector<std::string> error_messages(std::string_view xml_content) const = 0;
};

}  // namespace quorvel
