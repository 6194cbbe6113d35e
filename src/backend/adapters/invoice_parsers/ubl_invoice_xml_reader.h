#pragma once

#include "adapters/invoice_parsers/ubl_invoice_parser.h"
#include "domain/interfaces/i_invoice_xml_reader.h"

namespace quorvel {

// The e-Factura synchronisation's view of the UBL invoice parser.
class UBLInvoiceXmlReader : public IInvoiceXmlReader {
public:
    InvoiceXmlFacts parse_content(std::string_view xml_content) const override;

private:
    UBLInvoiceParser parser_;
};

}  // namespace quorvel
