/*
 * Declares the factories for attaching, linking, detaching and listing invoice documents; each
 * takes the db::Session that the repositories it builds will run on.
 */
#pragma once

#include "application/commands/invoice_documents/invoice_document_commands.h"
#include "application/queries/invoice_documents/list_invoice_documents_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

AttachDocumentToInvoiceCommandHandler get_attach_document_to_invoice_command_handler(db::Session& session);
LinkDocumentToInvoiceCommandHandler get_link_document_to_invoice_command_handler(db::Session& session);
DetachDocumentFromInvoiceCommandHandler get_detach_document_from_invoice_command_handler(db::Session& session);
ListInvoiceDocumentsQueryHandler get_list_invoice_documents_query_handler(db::Session& session);

}  // namespace quorvel::deps
