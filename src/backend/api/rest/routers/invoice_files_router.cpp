/*
 * Registers two routes under /api/invoices. One generates an invoice file in a named format for an
 * invoice id; the other serves a stored file by invoice number. The read route chooses the
 * response from the file's format. "html" is sent as an HTML response. "xml" is sent as
 * application/xml bytes, and any other format as application/pdf; both byte responses carry an
 * inline Content-Disposition with a built filename. Both routes use the error mapping built by
 * invoice_file_errors.
 */
#include "api/rest/routers/invoice_files_router.h"

#include "api/rest/dependencies/dependencies.h"
#include "api/rest/schemas/invoice_files_responses.h"

namespace quorvel::http {
namespace {

// The invoice number goes into a quoted header value; quotes and control characters cannot.
std::string header_safe(const std::string& text) {
    std::string out;
    // Each byte below 0x20, DEL (0x7f), a double quote or a backslash becomes '_', so A"1 turns
    // into A_1. Bytes 0x80 and above pass through unchanged.
    for (unsigned char c : text) out += (c < 0x20 || c == 0x7f || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
    return out;
}

ErrorMap invoice_file_errors() {
    return ErrorMap{}
        .map(ErrorKind::InvalidFormat, 400)
        .map(ErrorKind::CompanyInfoNotSet, 400)
        .map(ErrorKind::InvalidValue, 400)
        .map(ErrorKind::NotFound, 404)
        .map(ErrorKind::FileGeneration, 500)
        .map(ErrorKind::FileRead, 500);
}

}  // namespace

void register_invoice_file_routes(Router& router, AppServices&) {
    router.group("/api/invoices")
        .post("/{invoice_id:int}/generate/{format}", [](RequestContext& ctx) {
            // format is taken as any path text; checking it is left to the handler.
            GenerateInvoiceFileCommand c{ctx.path_int("invoice_id"), ctx.path_str("format")};
            return deps::get_generate_invoice_file_command_handler(ctx.session()).handle(c).to_dict();
        }, {.errors = invoice_file_errors(), .response = invoice_file_generated_response()})
        .get("/{invoice_number:path}/file/{format}", [](RequestContext& ctx) {
            GetInvoiceFileQuery q{ctx.path_str("invoice_number"), ctx.path_str("format"), std::nullopt};
            // source_type stays nullopt unless the query carries a non-null source.
            if (const json& source = ctx.query()["source"]; !source.is_null()) q.source_type = source.get<std::string>();
            auto file = deps::get_get_invoice_file_query_handler(ctx.session()).handle(q);
            if (file.format == "html") return Response::html(std::move(file.content));
            Response r = Response::bytes(std::move(file.content), file.format == "xml" ? "application/xml" : "application/pdf");
            r.header("Content-Disposition",
                     "inline; filename=\"invoice_" + header_safe(file.invoice_number) + "." + file.format + "\"");
            return r;
        }, {.query = {Field::string("source").optional()}, .errors = invoice_file_errors()});
}

}  // namespace quorvel::http
