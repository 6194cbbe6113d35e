/*
 * Declares the invoice handler factories, grouped by repository: the first block sits on
 * get_invoice_repository and the second on get_unified_invoice_repository. All of them take the
 * db::Session that the repositories are built on.
 */
#pragma once

#include "application/commands/invoices/create_invoice_command.h"
#include "application/commands/invoices/delete_invoice_command.h"
#include "application/commands/invoices/invoice_tag_commands.h"
#include "application/commands/invoices/update_invoice_command.h"
#include "application/queries/invoices/get_client_invoices_query.h"
#include "application/queries/invoices/get_invoice_query.h"
#include "application/queries/invoices/list_all_invoices_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

// Returns a new owned repository on each call; code outside these handlers may also use it
// directly.
std::unique_ptr<IInvoiceRepository> get_invoice_repository(db::Session& session);

CreateInvoiceCommandHandler get_create_invoice_command_handler(db::Session& session);
UpdateInvoiceCommandHandler get_update_invoice_command_handler(db::Session& session);
DeleteInvoiceCommandHandler get_delete_invoice_command_handler(db::Session& session);
GetInvoiceQueryHandler get_get_invoice_query_handler(db::Session& session);
GetClientInvoicesQueryHandler get_get_client_invoices_query_handler(db::Session& session);

// Also new on each call; it backs the list-all and tag handlers and the transaction command
// handler.
std::unique_ptr<IUnifiedInvoiceRepository> get_unified_invoice_repository(db::Session& session);
ListAllInvoicesQueryHandler get_list_all_invoices_query_handler(db::Session& session);
InvoiceTagCommandHandler get_invoice_tag_command_handler(db::Session& session);

}  // namespace quorvel::deps
