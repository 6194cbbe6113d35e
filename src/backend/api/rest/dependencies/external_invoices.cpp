/*
 * Builds the external-invoice query and command handlers for one database session. Each factory
 * calls repository, which makes a new ExternalInvoiceRepository on the given session. No two
 * handlers share a repository object, but all handlers built from one session share that session.
 */
#include "api/rest/dependencies/external_invoices.h"

#include "persistence/repositories/invoices/external_invoice_repository.h"

namespace quorvel::deps {
namespace {

// Returned as the IExternalInvoiceRepository interface; the handler constructed from it takes the
// unique_ptr.
std::unique_ptr<IExternalInvoiceRepository> repository(db::Session& s) {
    return std::make_unique<ExternalInvoiceRepository>(s);
}

}  // namespace

ExternalInvoiceQueryHandler get_external_invoice_query_handler(db::Session& s) {
    return ExternalInvoiceQueryHandler(repository(s));
}
CreateExternalInvoiceCommandHandler get_create_external_invoice_command_handler(db::Session& s) {
    return CreateExternalInvoiceCommandHandler(repository(s));
}
UpdateExternalInvoiceCommandHandler get_update_external_invoice_command_handler(db::Session& s) {
    return UpdateExternalInvoiceCommandHandler(repository(s));
}
DeleteExternalInvoiceCommandHandler get_delete_external_invoice_command_handler(db::Session& s) {
    return DeleteExternalInvoiceCommandHandler(repository(s));
}
ExternalInvoiceTagCommandHandler get_external_invoice_tag_command_handler(db::Session& s) {
    return ExternalInvoiceTagCommandHandler(repository(s));
}

}  // namespace quorvel::deps
