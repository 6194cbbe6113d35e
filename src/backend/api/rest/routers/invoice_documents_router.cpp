/*
 * Registers five endpoints under /api/invoices that work on the documents of an invoice: upload
 * and attach, list, link an existing document by id, detach, and download. Each handler builds a
 * command or query from the path, the query string or the multipart body. It passes that to a
 * handler that deps builds from the request's session, then turns the result into a response. All
 * but the link endpoint run inside logging_failures, which logs the failures that the endpoint's
 * ErrorMap turns into a 500 and then rethrows. The same namespace-scope ErrorMap goes to both
 * logging_failures and the route options, so the logging check and the status mapping use the same
 * table.
 */
#include <httplib.h>

#include "api/rest/dependencies/documents.h"
#include "api/rest/dependencies/invoice_documents.h"
#include "api/rest/routers/document_download.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/document_responses.h"
#include "api/rest/schemas/invoice_documents_responses.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

// Filename and bytes of the uploaded part, moved into the attach command without a further copy.
struct Upload {
    std::string filename;
    FileContent content;
};

// The one file of the form field "file"; a form without it fails validation like a missing field.
Upload uploaded_file(const RequestContext& ctx) {
    // ctx.upload is asked only of a multipart request; any other body is treated as if the part
    // were absent.
    const UploadedFile* part = ctx.raw().is_multipart_form_data() ? ctx.upload("file") : nullptr;
    if (!part) throw RequestValidationError({{"missing", json::array({"body", "file"}), "Field required", nullptr}});
    return {part->filename, part->content()};
}

// True when the endpoint's map answers this failure with a 500.
bool ends_in_500(const AppError& e, const ErrorMap& errors) {
    // A failure of kind Http is never logged here, whatever status it carries.
    if (e.kind() == ErrorKind::Http) return false;
    const auto it = errors.statuses.find(e.kind());
    // A kind listed in the map counts only when it maps to exactly 500. For example,
    // kDownloadErrors maps NotFound to 500, so a missing document is logged, while kAttachErrors
    // maps it to 404, so it is not.
    if (it != errors.statuses.end()) return it->second == 500;
    // For a kind the map does not list, NotFound and InvalidValue are not counted as 500s, and any
    // other kind is.
    return e.kind() != ErrorKind::NotFound && e.kind() != ErrorKind::InvalidValue;
}

// Runs an endpoint's work and logs, under `what`, the failures that become a 500.
template <typename F>
auto logging_failures(const char* what, const ErrorMap& errors, F&& work) -> decltype(work()) {
    // Catch order matters: AppError is matched before the std::exception fallback. Validation
    // errors are rethrown without logging, and every other std::exception is always logged.
    try {
        return work();
    } catch (const AppError& e) {
        if (ends_in_500(e, errors)) log::error(what + std::string(e.what()));
        // Rethrows the same exception object, so the router still picks the status from the
        // endpoint's ErrorMap.
        throw;
    } catch (const RequestValidationError&) {
        throw;
    } catch (const std::exception& e) {
        log::error(what + std::string(e.what()));
        throw;
    }
}

// Attach and list map InvalidValue to 404, while detach maps it to 400.
const ErrorMap kAttachErrors =
    ErrorMap{.internal_error_detail = "Failed to attach document"}.map(ErrorKind::NotFound, 404).map(ErrorKind::InvalidValue, 404);
const ErrorMap kListErrors =
    ErrorMap{.internal_error_detail = "Failed to list documents"}.map(ErrorKind::NotFound, 404).map(ErrorKind::InvalidValue, 404);
// Link has no internal_error_detail and adds Conflict as 409.
const ErrorMap kLinkErrors =
    ErrorMap{}.map(ErrorKind::NotFound, 404).map(ErrorKind::InvalidValue, 404).map(ErrorKind::Conflict, 409);
const ErrorMap kDetachErrors =
    ErrorMap{.internal_error_detail = "Failed to detach document"}.map(ErrorKind::NotFound, 404).map(ErrorKind::InvalidValue, 400);
// Every failure of a download, a missing document included, is the one fixed 500.
const ErrorMap kDownloadErrors =
    ErrorMap{.internal_error_detail = "Failed to download document"}.map(ErrorKind::NotFound, 500).map(ErrorKind::InvalidValue, 500);

}  // namespace

// Documents of an invoice, named by its number (one URL-encoded path segment, which may hold '/').
void register_invoice_documents_router(Router& router, AppServices&) {
    router.group("/api/invoices")
        .post("/{invoice_number:path}/documents", [](RequestContext& ctx) {
            return logging_failures("Error attaching document to invoice: ", kAttachErrors, [&] {
                auto upload = uploaded_file(ctx);
                AttachDocumentToInvoiceCommand c{ctx.path_str("invoice_number"), std::move(upload.filename),
                                                 std::move(upload.content)};
                auto doc = deps::get_attach_document_to_invoice_command_handler(ctx.session()).handle(c);
                return DocumentDTO::from_document(doc).to_response();
            });
        }, {.errors = kAttachErrors, .response = document_response(), .multipart = {FormField::file("file")}})
        .get("/{invoice_number:path}/documents", [](RequestContext& ctx) {
            return logging_failures("Error listing invoice documents: ", kListErrors, [&] {
                return deps::get_list_invoice_documents_query_handler(ctx.session())
                    .handle({ctx.path_str("invoice_number")})
                    .to_response();
            });
        }, {.errors = kListErrors, .response = invoice_documents_response()})
        .put("/{invoice_number:path}/documents/{document_id:int}", [](RequestContext& ctx) {
            // This handler is not wrapped in logging_failures, so none of its failures are logged
            // here.
            LinkDocumentToInvoiceCommand c{ctx.path_str("invoice_number"), ctx.path_int("document_id")};
            auto doc = deps::get_link_document_to_invoice_command_handler(ctx.session()).handle(c);
            return DocumentDTO::from_document(doc).to_response();
        }, {.errors = kLinkErrors, .response = document_response()})
        .del("/{invoice_number:path}/documents/{document_id:int}", [](RequestContext& ctx) {
            logging_failures("Error detaching document: ", kDetachErrors, [&] {
                DetachDocumentFromInvoiceCommand c{ctx.path_str("invoice_number"), ctx.path_int("document_id"),
                                                   ctx.query()["delete_file"].get<bool>()};
                deps::get_detach_document_from_invoice_command_handler(ctx.session()).handle(c);
            });
        }, {.query = {Field::boolean("delete_file").optional(false)}, .status = 204, .errors = kDetachErrors})
        // Any stored document by id: the number in the path only places it under the invoice.
        .get("/{invoice_number:path}/documents/{document_id:int}/download", [](RequestContext& ctx) {
            return logging_failures("Error downloading document: ", kDownloadErrors, [&] {
                auto found = deps::get_download_document_query_handler(ctx.session()).handle({ctx.path_int("document_id")});
                // inline defaults to false and is passed on to document_download together with the
                // found document.
                return document_download(std::move(found), ctx.query()["inline"].get<bool>());
            });
        }, {.query = {Field::boolean("inline").optional(false)}, .errors = kDownloadErrors});
}

}  // namespace quorvel::http
