/*
 * Declares the e-Factura handler factories. All of them are built over the caller's session except
 * the certificate identity listing.
 */
#pragma once

#include "application/commands/efactura/check_efactura_upload_status_command.h"
#include "application/commands/efactura/sync_efactura_messages_command.h"
#include "application/commands/efactura/upload_invoice_to_efactura_command.h"
#include "application/queries/efactura/efactura_message_queries.h"
#include "application/queries/efactura/list_certificate_identities_query.h"
#include "application/queries/efactura/list_message_documents_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ListEFacturaMessagesQueryHandler get_list_efactura_messages_query_handler(db::Session& session);
// Takes no session, because it reads certificates rather than the database.
ListCertificateIdentitiesQueryHandler get_list_certificate_identities_query_handler();
ListMessageDocumentsQueryHandler get_list_message_documents_query_handler(db::Session& session);
SyncEFacturaMessagesCommandHandler get_sync_efactura_messages_command_handler(db::Session& session);
UploadInvoiceToEFacturaCommandHandler get_upload_invoice_to_efactura_command_handler(db::Session& session);
CheckEFacturaUploadStatusCommandHandler get_check_efactura_upload_status_command_handler(db::Session& session);

}  // namespace quorvel::deps
