/*
 * Declares one factory for each external-invoice handler: the query handler and the create,
 * update, delete and tag command handlers. Each is built from the caller's db::Session and
 * returned by value.
 */
#pragma once

#include "application/commands/external_invoices/external_invoice_commands.h"
#include "application/queries/external_invoices/external_invoice_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ExternalInvoiceQueryHandler get_external_invoice_query_handler(db::Session& session);
CreateExternalInvoiceCommandHandler get_create_external_invoice_command_handler(db::Session& session);
UpdateExternalInvoiceCommandHandler get_update_external_invoice_command_handler(db::Session& session);
DeleteExternalInvoiceCommandHandler get_delete_external_invoice_command_handler(db::Session& session);
ExternalInvoiceTagCommandHandler get_external_invoice_tag_command_handler(db::Session& session);

}  // namespace quorvel::deps
