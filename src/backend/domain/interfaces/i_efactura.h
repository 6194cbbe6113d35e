#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/models/efactura/message_dto.h"
#include "domain/models/efactura/upload_answers.h"

namespace quorvel {

// ANAF's e-Factura inbox for one fiscal code, reached directly or through the cloud.
class IEFactura {
public:
    virtual ~IEFactura() = default;
    // The messages of the last `days` days; throws HTTPRequestError when the list cannot be had.
    virtual std::vector<MessageDTO> fetch_messages(int days = 40) = 0;
    // The message's ZIP archive; absent when it cannot be had (the reason is logged). Never throws.
    virtual std::optional<std::string> download_message(const std::string& download_id) = 0;
    // Sends one invoice's XML, once: a retried upload could make a duplicate. Throws
    // HTTPRequestError when no readable answer came.
    virtual UploadAnswer upload_invoice(const std::string& xml) = 0;
    // Throws HTTPRequestError when the state cannot be had.
    virtual UploadStatusAnswer get_upload_status(const std::string& upload_index) = 0;
    // Which system the calls reach: "prod", "test" or "cloud".
    virtual std::string environment() const = 0;
};

}  // namespace quorvel
