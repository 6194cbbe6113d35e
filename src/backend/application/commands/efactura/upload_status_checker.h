#pragma once

#include <memory>

#include "application/stores/document_store.h"
#include "domain/interfaces/i_archive_reader.h"
#include "domain/interfaces/i_efactura.h"
#include "domain/interfaces/i_efactura_upload_repository.h"
#include "domain/interfaces/i_efactura_xml_reader.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

// Asks ANAF where an accepted upload stands and acts on the answer. A rejected invoice gets its
// error archive kept, its reasons recorded and its "sent" mark taken back, so that it can be
// corrected and sent again.
class UploadStatusChecker {
public:
    UploadStatusChecker(std::unique_ptr<IEFacturaUploadRepository> uploads,
                        std::unique_ptr<IInvoiceRepository> invoices, DocumentStore documents,
                        std::unique_ptr<IArchiveReader> archives, std::unique_ptr<IEFacturaXmlReader> xml);

    IEFacturaUploadRepository& uploads() { return *uploads_; }

    // Throws HTTPRequestError when ANAF cannot be asked or names no state (an unknown index).
    void check(EFacturaUpload& upload, IEFactura& client);
    // Every upload still being processed; a failure is logged and the others go on.
    void check_all_in_progress(IEFactura& client);

private:
    std::vector<std::string> keep_error_archive(const EFacturaUpload& upload, IEFactura& client);
    void take_back_sent_mark(const EFacturaUpload& upload);

    std::unique_ptr<IEFacturaUploadRepository> uploads_;
    std::unique_ptr<IInvoiceRepository> invoices_;
    DocumentStore documents_;
    std::unique_ptr<IArchiveReader> archives_;
    std::unique_ptr<IEFacturaXmlReader> xml_;
};

}  // namespace quorvel
