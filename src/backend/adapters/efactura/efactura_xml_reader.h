/*
 * Invoice reading built on the UBL parser, which it owns, together with the reading of error
 * reports.
 */
#pragma once

#include "adapters/invoice_parsers/ubl_invoice_parser.h"
#include "domain/interfaces/i_efactura_xml_reader.h"

namespace quorvel {

class EFacturaXmlReader : public IEFacturaXmlReader {
public:
    InvoiceXmlFacts parse_content(std::string_view xml_content) const override;
    std::vector<std::string> error_messages(std::string_view xml_content) const override;

private:
    UBLInvoiceParser parser_;
};

}  // namespace quorvel
