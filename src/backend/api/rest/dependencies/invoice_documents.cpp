/*
 * Wires the handlers that tie stored documents to invoices, making fresh repositories on the
 * caller's session in each factory. The attach, detach and list handlers also get the document
 * store from get_document_store. Linking works only through DocumentRepository and
 * InvoiceDocumentRepository. Attach and list also receive UnifiedInvoiceRepository, and detach
 * receives TransactionDocumentRepository.
 */
#include "api/rest/dependencies/invoice_documents.h"

#include "api/rest/dependencies/documents.h"
#include "persistence/repositories/documents/document_repository.h"
#include "persistence/repositories/documents/invoice_document_repository.h"
#include "persistence/repositories/invoices/unified_invoice_repository.h"
#include "persistence/repositories/transactions/transaction_repository.h"

namespace quorvel::deps {

AttachDocumentToInvoiceCommandHandler get_attach_document_to_invoice_command_handler(db::Session& session) {
    return AttachDocumentToInvoiceCommandHandler(get_document_store(session),
                                                 std::make_unique<InvoiceDocumentRepository>(session),
                                                 std::make_unique<UnifiedInvoiceRepository>(session));
}

// This is the only factory here without get_document_store; it gets DocumentRepository in its
// place.
LinkDocumentToInvoiceCommandHandler get_link_document_to_invoice_command_handler(db::Session& session) {
    return LinkDocumentToInvoiceCommandHandler(std::make_unique<DocumentRepository>(session),
                                               std::make_unique<InvoiceDocumentRepository>(session));
}

// Gets TransactionDocumentRepository next to InvoiceDocumentRepository, so both kinds of document
// link are reachable from this one handler.
DetachDocumentFromInvoiceCommandHandler get_detach_document_from_invoice_command_handler(db::Session& session) {
    return DetachDocumentFromInvoiceCommandHandler(get_document_store(session),
                                                   std::make_unique<InvoiceDocumentRepository>(session),
                                                   std::make_unique<TransactionDocumentRepository>(session));
}

ListInvoiceDocumentsQueryHandler get_list_invoice_documents_query_handler(db::Session& session) {
    return ListInvoiceDocumentsQueryHandler(get_document_store(session),
                                            std::make_unique<InvoiceDocumentRepository>(session),
                                            std::make_unique<UnifiedInvoiceRepository>(session));
}

}  // namespace quorvel::deps
