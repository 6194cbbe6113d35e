/*
 * Finds the stored e-Factura message for an invoice number, then picks the file named
 * "{request_id}.xml" from the EFACTURA documents filed under its message id. It reads that file
 * and checks that it is UTF-8 text before returning the content with its path.
 */
#include "application/queries/efactura/efactura_invoice_xml.h"

#include "application/errors/errors.h"
#include "common/log.h"
#include "common/utf8.h"

namespace quorvel {

EFacturaInvoiceXml read_efactura_invoice_xml(IEFacturaMessageRepository& messages, DocumentStore& documents,
                                             const std::string& invoice_number) {
    const auto message = messages.get_by_invoice_number(invoice_number);
    if (!message) throw HttpError(404, "eFactura message not found for invoice " + invoice_number);

    const std::string xml_filename = message->request_id + ".xml";
    std::optional<Document> xml;
    for (auto& doc : documents.list_documents_for_entity(DocumentCategory::EFACTURA, message->message_id)) {
        // The first document with a matching filename is used; any later ones are ignored.
        if (doc.filename == xml_filename) {
            xml = std::move(doc);
            break;
        }
    }
    if (!xml) throw HttpError(404, "eFactura XML file not found: " + xml_filename + " for message " + message->message_id);

    std::string content;
    // Any exception during retrieval is rethrown as FileReadError, so the caller sees a read
    // failure rather than the original error type.
    try {
        content = documents.retrieve_document(*xml->id).second;
    } catch (const std::exception& e) {
        throw FileReadError(std::string("Failed to read eFactura XML: ") + e.what());
    }
    // Content that is not valid UTF-8 is refused here, so callers always receive text.
    if (!is_valid_utf8(content)) throw FileReadError("Failed to read eFactura XML: the file is not valid UTF-8 text");
    log::info("✓ Retrieved eFactura XML for invoice " + invoice_number);
    return {std::move(content), xml->file_path};
}

}  // namespace quorvel
