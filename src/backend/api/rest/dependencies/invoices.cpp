/*
 * Wires the core invoice handlers. Most get an IInvoiceRepository from get_invoice_repository,
 * created anew on the session. Create adds client and invoice-series repositories, update and
 * delete add an IInvoiceDocuments view of the document store, and the read handlers add
 * EFacturaUploadRepository. A second, unified repository serves the list-all and tag handlers and
 * is exported for other wiring files, such as the transaction one.
 */
#include "api/rest/dependencies/invoices.h"

#include "api/rest/dependencies/documents.h"
#include "persistence/repositories/clients/client_repository.h"
#include "persistence/repositories/efactura/efactura_message_repository.h"
#include "persistence/repositories/efactura/efactura_upload_repository.h"
#include "persistence/repositories/invoice_series/invoice_series_repository.h"
#include "persistence/repositories/invoices/invoice_repository.h"
#include "persistence/repositories/invoices/unified_invoice_repository.h"

namespace quorvel::deps {
namespace {

// Wraps get_document_store in StoreInvoiceDocuments, so update and delete reach stored documents
// through the narrower IInvoiceDocuments interface.
std::unique_ptr<IInvoiceDocuments> invoice_documents(db::Session& session) {
    return std::make_unique<StoreInvoiceDocuments>(get_document_store(session));
}

}  // namespace

std::unique_ptr<IInvoiceRepository> get_invoice_repository(db::Session& session) {
    // Constructed with a default InvoiceMapper; a handler that needs another mapping has to build
    // its repository elsewhere.
    return std::make_unique<InvoiceRepository>(session, InvoiceMapper{});
}

CreateInvoiceCommandHandler get_create_invoice_command_handler(db::Session& session) {
    return CreateInvoiceCommandHandler(get_invoice_repository(session),
                                       std::make_unique<ClientRepository>(session),
                                       std::make_unique<InvoiceSeriesRepository>(session));
}

UpdateInvoiceCommandHandler get_update_invoice_command_handler(db::Session& session) {
    return UpdateInvoiceCommandHandler(get_invoice_repository(session),
                                       std::make_unique<ClientRepository>(session),
                                       invoice_documents(session));
}

DeleteInvoiceCommandHandler get_delete_invoice_command_handler(db::Session& session) {
    return DeleteInvoiceCommandHandler(get_invoice_repository(session), invoice_documents(session));
}

GetInvoiceQueryHandler get_get_invoice_query_handler(db::Session& session) {
    return GetInvoiceQueryHandler(get_invoice_repository(session), std::make_unique<EFacturaUploadRepository>(session));
}

GetClientInvoicesQueryHandler get_get_client_invoices_query_handler(db::Session& session) {
    return GetClientInvoicesQueryHandler(get_invoice_repository(session),
                                         std::make_unique<EFacturaUploadRepository>(session));
}

// Exported so the transaction command handler can reach invoices through the same unified view
// that listing uses.
std::unique_ptr<IUnifiedInvoiceRepository> get_unified_invoice_repository(db::Session& session) {
    return std::make_unique<UnifiedInvoiceRepository>(session);
}

ListAllInvoicesQueryHandler get_list_all_invoices_query_handler(db::Session& session) {
    return ListAllInvoicesQueryHandler(get_unified_invoice_repository(session));
}

// Gets both invoice repositories plus EFacturaMessageRepository: three separate objects on the
// same session.
InvoiceTagCommandHandler get_invoice_tag_command_handler(db::Session& session) {
    return InvoiceTagCommandHandler(get_invoice_repository(session),
                                    std::make_unique<EFacturaMessageRepository>(session),
                                    get_unified_invoice_repository(session));
}

}  // namespace quorvel::deps
