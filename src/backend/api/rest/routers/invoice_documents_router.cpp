#include "api/rest/dependencies/documents.h"
#include "api/rest/dependencies/invoice_documents.h"
#include "api/rest/routers/document_download.h"
#include "api/rest/routers/routers.h"
#include "api/rest/routers/uploaded_file.h"
#include "api/rest/schemas/document_responses.h"
#include "api/rest/schemas/invoice_documents_responses.h"

namespace quorvel::http {
namespace {

// Failures ending in a 500 are logged under the operation's name.
const ErrorMap kAttachErrors = ErrorMap{}
                                   .map(ErrorKind::NotFound, 404)
                                   .map(ErrorKind::InvalidValue, 404)
                                   .answered_500_as("Failed to attach document")
                                   .logged_as("Error attaching document to invoice: ");
const ErrorMap kListErrors = ErrorMap{}
                                 .map(ErrorKind::NotFound, 404)
                                 .map(ErrorKind::InvalidValue, 404)
                                 .answered_500_as("Failed to list documents")
                                 .logged_as("Error listing invoice documents: ");
const ErrorMap kLinkErrors =
    ErrorMap{}.map(ErrorKind::NotFound, 404).map(ErrorKind::InvalidValue, 404).map(ErrorKind::Conflict, 409);
const ErrorMap kDetachErrors = ErrorMap{}
                                   .map(ErrorKind::NotFound, 404)
                                   .map(ErrorKind::InvalidValue, 400)
                                   .answered_500_as("Failed to detach document")
                                   .logged_as("Error detaching document: ");
// Every failure of a download, a missing document included, is the one fixed 500.
const ErrorMap kDownloadErrors = ErrorMap{}
                                     .map(ErrorKind::NotFound, 500)
                                     .map(ErrorKind::InvalidValue, 500)
                                     .answered_500_as("Failed to download document")
                                     .logged_as("Error downloading document: ");

}  // namespace

// Documents of an invoice, named by its number (one URL-encoded path segment, which may hold '/').
void register_invoice_documents_router(Router& router, AppServices&) {
    router.group("/api/invoices")
        .post("/{invoice_number:path}/documents", [](RequestContext& ctx) {
            auto upload = uploaded_file(ctx);
            AttachDocumentToInvoiceCommand c{ctx.path_str("invoice_number"), std::move(upload.filename),
                                             std::move(upload.content)};
            auto doc = deps::get_attach_document_to_invoice_command_handler(ctx.session()).handle(c);
            return DocumentDTO::from_document(doc).to_response();
        }, {.errors = kAttachErrors, .response = document_response(), .multipart = {FormField::file("file")}})
        .get("/{invoice_number:path}/documents", [](RequestContext& ctx) {
            return deps::get_list_invoice_documents_query_handler(ctx.session())
                .handle({ctx.path_str("invoice_number")})
                .to_response();
        }, {.errors = kListErrors, .response = invoice_documents_response()})
        .put("/{invoice_number:path}/documents/{document_id:int}", [](RequestContext& ctx) {
            LinkDocumentToInvoiceCommand c{ctx.path_str("invoice_number"), ctx.path_int("document_id")};
            auto doc = deps::get_link_document_to_invoice_command_handler(ctx.session()).handle(c);
            return DocumentDTO::from_document(doc).to_response();
        }, {.errors = kLinkErrors, .response = document_response()})
        .del("/{invoice_number:path}/documents/{document_id:int}", [](RequestContext& ctx) {
            DetachDocumentFromInvoiceCommand c{ctx.path_str("invoice_number"), ctx.path_int("document_id"),
                                               ctx.query()["delete_file"].get<bool>()};
            deps::get_detach_document_from_invoice_command_handler(ctx.session()).handle(c);
        }, {.query = {Field::boolean("delete_file").optional(false)}, .status = 204, .errors = kDetachErrors})
        // Any stored document by id: the number in the path only places it under the invoice.
        .get("/{invoice_number:path}/documents/{document_id:int}/download", [](RequestContext& ctx) {
            auto found = deps::get_download_document_query_handler(ctx.session()).handle({ctx.path_int("document_id")});
            return document_download(std::move(found), ctx.query()["inline"].get<bool>());
        }, {.query = {Field::boolean("inline").optional(false)}, .errors = kDownloadErrors});
}

}  // namespace quorvel::http
