/*
 * Builds the invoice-series query and command handlers: listing, fetching one, the default series,
 * the next invoice number, and create, update and delete. Each factory asks series_repository for
 * a new InvoiceSeriesRepository on the given session, so every handler owns its own repository
 * instance.
 */
#include "api/rest/dependencies/invoice_series.h"

#include "persistence/repositories/invoice_series/invoice_series_repository.h"

namespace quorvel::deps {
namespace {

// The single place where the repository is constructed, so changing its implementation touches
// only this function.
std::unique_ptr<IInvoiceSeriesRepository> series_repository(db::Session& session) {
    return std::make_unique<InvoiceSeriesRepository>(session);
}

}  // namespace

ListInvoiceSeriesQueryHandler get_list_invoice_series_query_handler(db::Session& session) {
    return ListInvoiceSeriesQueryHandler(series_repository(session));
}
GetInvoiceSeriesQueryHandler get_get_invoice_series_query_handler(db::Session& session) {
    return GetInvoiceSeriesQueryHandler(series_repository(session));
}
GetDefaultInvoiceSeriesQueryHandler get_get_default_invoice_series_query_handler(db::Session& session) {
    return GetDefaultInvoiceSeriesQueryHandler(series_repository(session));
}
// Reads through the same kind of repository as the create and update handlers, but through a
// separate instance of it.
GetNextInvoiceNumberQueryHandler get_get_next_invoice_number_query_handler(db::Session& session) {
    return GetNextInvoiceNumberQueryHandler(series_repository(session));
}
CreateInvoiceSeriesCommandHandler get_create_invoice_series_command_handler(db::Session& session) {
    return CreateInvoiceSeriesCommandHandler(series_repository(session));
}
UpdateInvoiceSeriesCommandHandler get_update_invoice_series_command_handler(db::Session& session) {
    return UpdateInvoiceSeriesCommandHandler(series_repository(session));
}
DeleteInvoiceSeriesCommandHandler get_delete_invoice_series_command_handler(db::Session& session) {
    return DeleteInvoiceSeriesCommandHandler(series_repository(session));
}

}  // namespace quorvel::deps
