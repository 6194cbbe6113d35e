#pragma once

#include <memory>
#include <optional>
#include <string>

#include "application/stores/document_store.h"
#include "domain/interfaces/i_efactura_message_repository.h"
#include "domain/interfaces/i_file_storage_repository.h"

namespace quorvel {

struct GetInvoiceFileQuery {
    std::string invoice_number;
    std::string format;
    std::optional<std::string> source_type;  // LOCAL_CREATED, EFACTURA_RECEIVED or EFACTURA_SENT
};

// A stored invoice file: text for xml and html, raw bytes for pdf.
struct InvoiceFileContentDTO {
    std::string invoice_number;
    std::string format;
    std::string content;
    std::string file_path;
};

// Serves a generated invoice file from the document store. Files from before businesses had
// their own directories are found in the old shared location and copied into the store. The XML of
// an invoice e-Factura brought is the one its message's archive held.
class GetInvoiceFileQueryHandler {
public:
    // `legacy_files` is rooted at the old shared data directory, whose path is `legacy_root`.
    GetInvoiceFileQueryHandler(DocumentStore store, std::unique_ptr<IFileStorageRepository> legacy_files,
                               std::string legacy_root, std::unique_ptr<IEFacturaMessageRepository> efactura_messages);

    InvoiceFileContentDTO handle(const GetInvoiceFileQuery& q);

private:
    DocumentStore store_;
    std::unique_ptr<IFileStorageRepository> legacy_files_;
    std::string legacy_root_;
    std::unique_ptr<IEFacturaMessageRepository> efactura_messages_;
};

}  // namespace quorvel
