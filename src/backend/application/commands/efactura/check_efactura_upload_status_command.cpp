/*
 * Answers an invoice's latest e-Factura upload and asks ANAF for news only while that upload is
 * still in progress. The handler finds the upload through the checker's repository, picks a
 * certificate or cloud client, lets the checker update the upload in place and wraps it in a DTO.
 * The DTO's response form turns absent ids and times into JSON null.
 */
#include "application/commands/efactura/check_efactura_upload_status_command.h"

#include "application/commands/efactura/upload_invoice_to_efactura_command.h"
#include "application/errors/errors.h"
#include "application/queries/efactura/efactura_message_queries.h"

namespace quorvel {
namespace {

// An absent optional becomes JSON null rather than an empty string.
json text_or_null(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

}  // namespace

json EFacturaUploadStatusDTO::to_response() const {
    return {{"state", upload.state},
            {"upload_id", text_or_null(upload.upload_id)},
            {"download_id", text_or_null(upload.download_id)},
            {"errors", upload.errors},
            {"checked_at", upload.checked_at ? json(upload.checked_at->to_iso() + "+00:00") : json(nullptr)}};
}

CheckEFacturaUploadStatusCommandHandler::CheckEFacturaUploadStatusCommandHandler(
    UploadStatusChecker checker, std::unique_ptr<IBusinessSettingsRepository> settings,
    EFacturaClientFactory certificate_client, EFacturaClientFactory cloud_client)
    : checker_(std::move(checker)),
      settings_(std::move(settings)),
      certificate_client_(std::move(certificate_client)),
      cloud_client_(std::move(cloud_client)) {}

EFacturaUploadStatusDTO CheckEFacturaUploadStatusCommandHandler::handle(const CheckEFacturaUploadStatusCommand& c) {
    auto upload = checker_.uploads().latest_for_invoice(c.invoice_id);
    if (!upload) throw HttpError(404, "No e-Factura upload for invoice '" + std::to_string(c.invoice_id) + "'");
    // A finished upload is answered without reading settings or building any client.
    if (!upload->in_progress()) return {std::move(*upload)};

    const std::string cif = business_cif(*settings_);
    // The command's label takes precedence over the label stored with the upload; the error prefix
    // is passed on for failures while the client is chosen.
    auto client = choose_efactura_client(c.firebase_token, c.cert_label ? c.cert_label : upload->cert_label, cif,
                                         certificate_client_, cloud_client_, "e-Factura status check failed: ");
    try {
        checker_.check(*upload, *client);
    } catch (const AppError&) {
        throw;
    } catch (const std::exception& e) {
        throw HttpError(502, std::string("e-Factura status check failed: ") + e.what());
    }
    return {std::move(*upload)};
}

}  // namespace quorvel
