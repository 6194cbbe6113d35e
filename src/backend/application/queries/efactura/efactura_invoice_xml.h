#pragma once

#include <string>

#include "application/stores/document_store.h"
#include "domain/interfaces/i_efactura_message_repository.h"

namespace quorvel {

struct EFacturaInvoiceXml {
    std::string content;  // UTF-8 text
    std::string file_path;
};

// The invoice XML of the stored e-Factura message with this invoice number, as the archive
// brought it ("{request_id}.xml"). 404 when there is no such message or file; FileReadError
// when it cannot be read.
EFacturaInvoiceXml read_efactura_invoice_xml(IEFacturaMessageRepository& messages, DocumentStore& documents,
                                             const std::string& invoice_number);

}  // namespace quorvel
