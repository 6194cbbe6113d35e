/*
 * Declares the seven invoice-series factories, each taking the db::Session its repository is built
 * on and returning the handler by value. Four are queries, including the default series and the
 * next invoice number. Three are the create, update and delete commands.
 */
#pragma once

#include "application/commands/invoice_series/invoice_series_commands.h"
#include "application/queries/invoice_series/invoice_series_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ListInvoiceSeriesQueryHandler get_list_invoice_series_query_handler(db::Session& session);
GetInvoiceSeriesQueryHandler get_get_invoice_series_query_handler(db::Session& session);
GetDefaultInvoiceSeriesQueryHandler get_get_default_invoice_series_query_handler(db::Session& session);
GetNextInvoiceNumberQueryHandler get_get_next_invoice_number_query_handler(db::Session& session);
CreateInvoiceSeriesCommandHandler get_create_invoice_series_command_handler(db::Session& session);
UpdateInvoiceSeriesCommandHandler get_update_invoice_series_command_handler(db::Session& session);
DeleteInvoiceSeriesCommandHandler get_delete_invoice_series_command_handler(db::Session& session);

}  // namespace quorvel::deps
