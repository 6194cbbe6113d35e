#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/commands/efactura/sync_efactura_messages_command.h"
#include "application/commands/invoice_files/generate_invoice_file_command.h"
#include "domain/interfaces/i_efactura_upload_repository.h"

namespace quorvel {

struct UploadInvoiceToEFacturaCommand {
    int64_t invoice_id = 0;
    std::optional<std::string> cert_label;
    std::optional<std::string> firebase_token;  // when present, the cloud relays the upload
};

struct UploadInvoiceResult {
    std::string upload_id;
    json to_response() const { return {{"success", true}, {"upload_id", upload_id}, {"mock_upload_id", upload_id}}; }
};

// Sends a local invoice's XML to e-Factura. The invoice counts as sent only once ANAF (or the
// cloud relaying it) answered with an upload index; a refusal leaves it as it was. Every answer
// is recorded. Nothing is retried: a second upload could make a duplicate at ANAF.
class UploadInvoiceToEFacturaCommandHandler {
public:
    UploadInvoiceToEFacturaCommandHandler(std::unique_ptr<IInvoiceRepository> invoices,
                                          std::unique_ptr<IClientRepository> clients,
                                          std::unique_ptr<IBusinessSettingsRepository> settings,
                                          std::unique_ptr<IEFacturaUploadRepository> uploads,
                                          GenerateInvoiceFileCommandHandler generate,
                                          EFacturaClientFactory certificate_client, EFacturaClientFactory cloud_client);

    // NotFoundError, InvalidValueError (400) for what forbids sending, HttpError 502 when the
    // upload failed or was refused.
    UploadInvoiceResult handle(const UploadInvoiceToEFacturaCommand& command);

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IClientRepository> clients_;
    std::unique_ptr<IBusinessSettingsRepository> settings_;
    std::unique_ptr<IEFacturaUploadRepository> uploads_;
    GenerateInvoiceFileCommandHandler generate_;
    EFacturaClientFactory certificate_client_;
    EFacturaClientFactory cloud_client_;
};

// The client for a signed-in user's token, else for the certificate label. What keeps the client
// from being made is an InvalidValueError (no or unknown label) or an HttpError 502 starting with
// `failure_prefix` (the token cannot be used).
std::unique_ptr<IEFactura> choose_efactura_client(const std::optional<std::string>& firebase_token,
                                                  const std::optional<std::string>& cert_label,
                                                  const std::string& cif, const EFacturaClientFactory& certificate_client,
                                                  const EFacturaClientFactory& cloud_client,
                                                  const std::string& failure_prefix);

}  // namespace quorvel
