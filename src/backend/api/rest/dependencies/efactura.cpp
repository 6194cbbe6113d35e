/*
 * Factories for the e-Factura handlers. Each wires fresh repositories over the session, readers
 * for ZIP archives and e-Factura XML, and the two client constructors, certificate-based and
 * cloud-based, passed as functions so the handler picks one later. The upload status checker is
 * assembled in one place and reused by the sync and status-check handlers.
 */
#include "api/rest/dependencies/efactura.h"

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"
#include "adapters/efactura/efactura_client_factories.h"
#include "adapters/efactura/efactura_xml_reader.h"
#include "adapters/efactura/zip_archive_reader.h"
#include "api/rest/dependencies/documents.h"
#include "api/rest/dependencies/invoice_files.h"
#include "persistence/repositories/app_state/app_state_repository.h"
#include "persistence/repositories/business_settings/business_settings_repository.h"
#include "persistence/repositories/clients/client_repository.h"
#include "persistence/repositories/documents/document_repository.h"
#include "persistence/repositories/efactura/efactura_message_repository.h"
#include "persistence/repositories/efactura/efactura_upload_repository.h"
#include "persistence/repositories/invoices/invoice_repository.h"
#include "persistence/repositories/known_businesses/known_business_repository.h"

namespace quorvel::deps {

ListEFacturaMessagesQueryHandler get_list_efactura_messages_query_handler(db::Session& s) {
    return ListEFacturaMessagesQueryHandler(std::make_unique<EFacturaMessageRepository>(s),
                                            std::make_unique<BusinessSettingsRepository>(s),
                                            std::make_unique<KnownBusinessRepository>(s));
}

// Takes no session. Certificate identities come only from the PKCS#11 provider.
ListCertificateIdentitiesQueryHandler get_list_certificate_identities_query_handler() {
    return ListCertificateIdentitiesQueryHandler(std::make_unique<Pkcs11CertificateProvider>());
}

// Lists a message's documents by joining the message and document repositories on the same
// session.
ListMessageDocumentsQueryHandler get_list_message_documents_query_handler(db::Session& s) {
    return ListMessageDocumentsQueryHandler(std::make_unique<EFacturaMessageRepository>(s),
                                            std::make_unique<DocumentRepository>(s));
}

namespace {

// Each call builds a checker with its own upload and invoice repositories, document store and
// archive and XML readers.
UploadStatusChecker upload_status_checker(db::Session& s) {
    return UploadStatusChecker(std::make_unique<EFacturaUploadRepository>(s), std::make_unique<InvoiceRepository>(s),
                               get_document_store(s), std::make_unique<ZipArchiveReader>(),
                               std::make_unique<EFacturaXmlReader>());
}

}  // namespace

// Sync receives its own message, app-state and settings repositories, the document store and both
// client constructors. It also gets the reader pair and a checker moved into heap storage, so it
// can check upload status while syncing.
SyncEFacturaMessagesCommandHandler get_sync_efactura_messages_command_handler(db::Session& s) {
    return SyncEFacturaMessagesCommandHandler(
        std::make_unique<EFacturaMessageRepository>(s), std::make_unique<AppStateRepository>(s),
        std::make_unique<BusinessSettingsRepository>(s), get_document_store(s), create_certificate_efactura_client,
        create_cloud_efactura_client, {std::make_unique<ZipArchiveReader>(), std::make_unique<EFacturaXmlReader>()},
        std::make_unique<UploadStatusChecker>(upload_status_checker(s)));
}

// Uploading includes an invoice-file generation handler built over the same session, alongside the
// invoice, client, settings and upload repositories.
UploadInvoiceToEFacturaCommandHandler get_upload_invoice_to_efactura_command_handler(db::Session& s) {
    return UploadInvoiceToEFacturaCommandHandler(
        std::make_unique<InvoiceRepository>(s), std::make_unique<ClientRepository>(s),
        std::make_unique<BusinessSettingsRepository>(s), std::make_unique<EFacturaUploadRepository>(s),
        get_generate_invoice_file_command_handler(s), create_certificate_efactura_client, create_cloud_efactura_client);
}

// Unlike sync, the status check holds the checker by value.
CheckEFacturaUploadStatusCommandHandler get_check_efactura_upload_status_command_handler(db::Session& s) {
    return CheckEFacturaUploadStatusCommandHandler(upload_status_checker(s),
                                                   std::make_unique<BusinessSettingsRepository>(s),
                                                   create_certificate_efactura_client, create_cloud_efactura_client);
}

}  // namespace quorvel::deps
