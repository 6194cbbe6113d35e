/*
 * Serves one invoice file's content. handle checks the format and source, then sends e-Factura XML
 * requests to read_efactura_invoice_xml. Every other request looks for the conventionally named
 * file among the invoice's documents in the store. If it is not there, handle reads the file from
 * the legacy shared folder and copies it into the store on that first read. Text formats must
 * decode as UTF-8. safe_legacy_name decides whether the invoice number may be used to build a
 * legacy path.
 */
#include "application/queries/invoice_files/get_invoice_file_query.h"

#include "application/commands/invoice_files/invoice_file_formats.h"
#include "application/errors/errors.h"
#include "application/queries/efactura/efactura_invoice_xml.h"
#include "common/log.h"
#include "common/utf8.h"
#include "domain/services/document_path_builder.h"
#include "domain/services/invoice_file_naming_service.h"

namespace quorvel {
namespace {

// Names that could reach outside the old invoice folder are never looked up there.
bool safe_legacy_name(const std::string& invoice_number) {
    if (invoice_number.empty()) return false;
    try {
        // check_path_component signals a rejected component by throwing; any exception counts as
        // unsafe.
        check_path_component(invoice_number, "invoice number");
    } catch (const std::exception&) {
        return false;
    }
    // Backslashes and embedded NULs are refused here as well.
    return invoice_number.find('\\') == std::string::npos && invoice_number.find('\0') == std::string::npos;
}

}  // namespace

GetInvoiceFileQueryHandler::GetInvoiceFileQueryHandler(DocumentStore store,
                                                       std::unique_ptr<IFileStorageRepository> legacy_files,
                                                       std::string legacy_root,
                                                       std::unique_ptr<IEFacturaMessageRepository> efactura_messages)
    : store_(std::move(store)),
      legacy_files_(std::move(legacy_files)),
      legacy_root_(std::move(legacy_root)),
      efactura_messages_(std::move(efactura_messages)) {}

InvoiceFileContentDTO GetInvoiceFileQueryHandler::handle(const GetInvoiceFileQuery& q) {
    check_invoice_file_format(q.format);
    // A missing source_type is allowed and takes the same route as LOCAL_CREATED.
    if (q.source_type && *q.source_type != "LOCAL_CREATED" && *q.source_type != "EFACTURA_RECEIVED" &&
        *q.source_type != "EFACTURA_SENT")
        throw InvalidValueError("Source must be 'LOCAL_CREATED', 'EFACTURA_RECEIVED' or 'EFACTURA_SENT'");
    // Only the XML of an e-Factura source comes from the message archive. For example,
    // EFACTURA_RECEIVED with format "pdf" still goes to the store lookup below.
    if (q.source_type && *q.source_type != "LOCAL_CREATED" && q.format == "xml") {
        auto xml = read_efactura_invoice_xml(*efactura_messages_, store_, q.invoice_number);
        return {q.invoice_number, q.format, std::move(xml.content), std::move(xml.file_path)};
    }

    const std::string filename = InvoiceFileNamingService::get_filename(q.invoice_number, q.format);
    std::optional<Document> found;
    // The stored filename must equal the generated name exactly; the first match wins.
    for (auto& doc : store_.list_documents_for_entity(DocumentCategory::INVOICE, q.invoice_number)) {
        if (doc.filename == filename) {
            found = std::move(doc);
            break;
        }
    }

    if (!found) {
        const std::string legacy_path = "invoices/" + q.invoice_number + "/" + filename;
        // Name safety is checked before storage is touched. An unsafe name and a missing file both
        // give the same 404.
        if (!safe_legacy_name(q.invoice_number) || !legacy_files_->file_exists(legacy_path))
            throw HttpError(404, "Invoice file " + filename + " not found");
        std::string content;
        try {
            content = legacy_files_->read_file(legacy_path);
        } catch (const std::exception& e) {
            throw FileReadError("Failed to read " + q.format + " file: " + e.what());
        }
        log::info("Migrating legacy invoice file: " + filename);
        // A failed migration is only logged, so the caller still gets the content, and the next
        // request for this file will try the copy again.
        try {
            store_.store_document(DocumentCategory::INVOICE, q.invoice_number, filename, content,
                                  DocumentMetadata{{"migrated_from_legacy", true}});
            log::info("Successfully migrated " + filename + " to new storage system");
        } catch (const std::exception& e) {
            log::error("Failed to migrate legacy file " + filename + ": " + e.what());
        }
        // This check runs after the migration, so legacy content that is not valid text is still
        // copied into the store even though this request fails.
        if (q.format != "pdf" && !is_valid_utf8(content))
            throw FileReadError("Failed to read " + q.format + " file: the file is not valid UTF-8 text");
        // The path reported is the legacy root joined with the relative path, not a store path.
        return {q.invoice_number, q.format, std::move(content), legacy_root_ + "/" + legacy_path};
    }

    std::string content;
    try {
        // retrieve_document returns a pair whose second element is the content.
        content = store_.retrieve_document(*found->id).second;
    } catch (const std::exception& e) {
        throw FileReadError("Failed to read " + q.format + " file: " + e.what());
    }
    if (q.format != "pdf" && !is_valid_utf8(content))
        throw FileReadError("Failed to read " + q.format + " file: the file is not valid UTF-8 text");
    return {q.invoice_number, q.format, std::move(content), found->file_path};
}

}  // namespace quorvel
