#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/commands/efactura/sync_efactura_messages_command.h"
#include "application/commands/efactura/upload_status_checker.h"

namespace quorvel {

struct CheckEFacturaUploadStatusCommand {
    int64_t invoice_id = 0;
    std::optional<std::string> cert_label;      // default: the identity the upload used
    std::optional<std::string> firebase_token;  // when present, the cloud is asked
};

struct EFacturaUploadStatusDTO {
    EFacturaUpload upload;
    json to_response() const;
};

// The invoice's last upload; ANAF is asked first while it is still being processed.
class CheckEFacturaUploadStatusCommandHandler {
public:
    CheckEFacturaUploadStatusCommandHandler(UploadStatusChecker checker,
                                            std::unique_ptr<IBusinessSettingsRepository> settings,
                                            EFacturaClientFactory certificate_client, EFacturaClientFactory cloud_client);

    // HttpError 404 when the invoice was never uploaded, 502 when ANAF cannot be asked.
    EFacturaUploadStatusDTO handle(const CheckEFacturaUploadStatusCommand& command);

private:
    UploadStatusChecker checker_;
    std::unique_ptr<IBusinessSettingsRepository> settings_;
    EFacturaClientFactory certificate_client_;
    EFacturaClientFactory cloud_client_;
};

}  // namespace quorvel
