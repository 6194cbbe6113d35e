/*
 * Registers two e-Factura endpoints under /api/invoices-db: one uploads an invoice by id, the
 * other checks that upload's status. Both build a command from the path's invoice id, an optional
 * cert_label and a token from the shared cloud service. The upload reads cert_label from the JSON
 * body and the status check reads it from the query. Both share one ErrorMap built while the
 * routes are registered.
 */
#include "api/rest/routers/invoice_efactura_routes.h"

#include "api/rest/dependencies/efactura.h"
#include "api/rest/schemas/efactura_responses.h"
#include "application/commands/cloud_auth/cloud_account.h"

namespace quorvel::http {
namespace {

// Anything other than a JSON string, including the null of an omitted optional field, becomes
// nullopt.
std::optional<std::string> optional_text(const json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

}  // namespace

// The signed-in cloud account goes first, as for the synchronisation.
void register_invoice_efactura_routes(Router& router, AppServices& services) {
    const ErrorMap errors = ErrorMap{}
                                .map(ErrorKind::InvalidValue, 400)
                                .map(ErrorKind::CompanyInfoNotSet, 400)
                                .map(ErrorKind::NotFound, 404)
                                .map(ErrorKind::FileGeneration, 500);
    router.group("/api/invoices-db")
        .post("/{invoice_id:int}/upload-to-efactura", [&cloud = services.cloud](RequestContext& ctx) {
            UploadInvoiceToEFacturaCommand c{ctx.path_int("invoice_id"), optional_text(ctx.body()["cert_label"]),
                                             cloud.get_valid_firebase_token()};
            return deps::get_upload_invoice_to_efactura_command_handler(ctx.session()).handle(c).to_response();
        }, {.body = Schema{Field::string("cert_label").optional()}, .errors = errors,
            .response = efactura_upload_response()})
        .get("/{invoice_id:int}/efactura-status", [&cloud = services.cloud](RequestContext& ctx) {
            CheckEFacturaUploadStatusCommand c{ctx.path_int("invoice_id"), optional_text(ctx.query()["cert_label"]),
                                               cloud.get_valid_firebase_token()};
            return deps::get_check_efactura_upload_status_command_handler(ctx.session()).handle(c).to_response();
        }, {.query = {Field::string("cert_label").optional()}, .errors = errors,
            .response = efactura_upload_status_response()});
}

}  // namespace quorvel::http
