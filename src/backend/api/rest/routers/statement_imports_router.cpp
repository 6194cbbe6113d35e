/*
 * Serves bank statement imports: listing them, checking one month's status, uploading a statement
 * file, and removing an import or only its stored PDF. Each route hands its path and query values
 * to a session-bound dependency handler. Most routes run through answer_or_internal, which lets
 * not-found and HTTP errors through and replaces anything else with a logged, generic 500. The
 * upload route uses its own handling, which also passes invalid values through and puts the
 * failure text into the 500 message.
 */
#include <httplib.h>

#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/statement_imports_responses.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

// Any non-string value, including null, gives an empty optional.
std::optional<std::string> optional_text(const json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

// Answers the failures the endpoint names as they are; anything else is logged and hidden.
template <typename Fn>
auto answer_or_internal(const std::string& log_prefix, Fn&& fn) -> decltype(fn()) {
    // The return type follows fn, so bodies that return nothing, such as the PDF delete, pass
    // through too.
    try {
        return fn();
    } catch (const HttpError&) {
        // These catches come ahead of std::exception, which would otherwise take them if they
        // derive from it; the errors are rethrown unchanged.
        throw;
    } catch (const NotFoundError&) {
        throw;
    } catch (const std::exception& e) {
        log::error(log_prefix + e.what());
        throw HttpError(500, "Internal server error");
    }
}

// A header-safe copy of a stored file name.
std::string quoted_filename(const std::string& filename) {
    // Control characters, DEL, double quote and backslash each become '_', so the name cannot end
    // the quoted filename early; other bytes, including non-ASCII ones, are kept. Example: a"b.pdf
    // becomes a_b.pdf.
    std::string out;
    for (unsigned char c : filename) out += (c < 0x20 || c == 0x7f || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
    return out;
}

json upload(RequestContext& ctx) {
    // A missing file part and a body that is not multipart both answer the same missing-field
    // validation error.
    const UploadedFile* part = ctx.raw().is_multipart_form_data() ? ctx.upload("file") : nullptr;
    if (!part) throw RequestValidationError({{"missing", json::array({"body", "file"}), "Field required", nullptr}});
    const json& q = ctx.query();
    UploadStatementDocumentCommand cmd{part->filename,
                                       part->content(),
                                       q["bank_account_iban"].get<std::string>(),
                                       q["document_format"].get<std::string>(),
                                       optional_text(q["month_year"]),
                                       optional_text(q["parser_name"])};
    // Unlike answer_or_internal, this lets HTTP, not-found and invalid-value failures pass
    // through, and any other failure puts its message into the 500 answer.
    try {
        return deps::get_upload_statement_document_command_handler(ctx.session()).handle(cmd);
    } catch (const AppError& e) {
        if (e.kind() == ErrorKind::Http || e.kind() == ErrorKind::NotFound || e.kind() == ErrorKind::InvalidValue) throw;
        log::error(std::string("Unexpected error uploading statement document: ") + e.what());
        throw HttpError(500, std::string("Internal server error: ") + e.what());
    } catch (const std::exception& e) {
        log::error(std::string("Unexpected error uploading statement document: ") + e.what());
        throw HttpError(500, std::string("Internal server error: ") + e.what());
    }
}

}  // namespace

void register_statement_imports_router(Router& router, AppServices&) {
    router.group("/api/statement-imports")
        .get("", [](RequestContext& ctx) {
            return answer_or_internal("Unexpected error listing imports: ", [&] {
                // months is filled with 24 when absent and limited to 1..60, so the narrowing cast
                // to int cannot overflow.
                return deps::get_list_statement_imports_query_handler(ctx.session())
                    .handle({static_cast<int>(ctx.query()["months"].get<long long>())})
                    .to_dict();
            });
        }, {.query = {Field::integer("months").optional(24).between(1, 60)},
            .response = statement_imports_overview_response()})
        .get("/status", [](RequestContext& ctx) {
            return answer_or_internal("Unexpected error getting import status: ", [&] {
                return deps::get_get_import_status_query_handler(ctx.session())
                    .handle({ctx.query()["bank_account_iban"].get<std::string>(),
                             ctx.query()["month_year"].get<std::string>()})
                    .to_dict();
            });
        }, {.query = {Field::string("bank_account_iban"), Field::string("month_year")},
            .response = import_status_response()})
        .post("/upload", upload,
              {.query = {Field::string("bank_account_iban"), Field::string("document_format"),
                         Field::string("month_year").optional(), Field::string("parser_name").optional()},
               .response = statement_upload_response(),
               .multipart = {FormField::file("file")}})
        .del("/{import_id:int}", [](RequestContext& ctx) {
            return answer_or_internal("Unexpected error removing import: ", [&] {
                return deps::get_remove_statement_import_command_handler(ctx.session())
                    .handle({ctx.path_int("import_id")})
                    .to_dict();
            });
        }, {.response = statement_import_removed_response()})
        .get("/{import_id:int}/pdf", [](RequestContext& ctx) {
            return answer_or_internal("Error retrieving PDF: ", [&] {
                auto pdf = deps::get_get_statement_pdf_query_handler(ctx.session()).handle({ctx.path_int("import_id")});
                // The content is moved into the response rather than copied.
                Response r = Response::bytes(std::move(pdf.content), "application/pdf");
                // The stored name is made header-safe before it goes into the quoted filename.
                r.header("Content-Disposition", "inline; filename=\"" + quoted_filename(pdf.filename) + "\"");
                return r;
            });
        })
        .del("/{import_id:int}/pdf", [](RequestContext& ctx) {
            answer_or_internal("Error deleting PDF: ", [&] {
                deps::get_delete_statement_pdf_command_handler(ctx.session()).handle({ctx.path_int("import_id")});
            });
        });
}

}  // namespace quorvel::http
