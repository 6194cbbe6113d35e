#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/models/efactura/message_dto.h"

namespace quorvel {

// ANAF's e-Factura inbox for one fiscal code, reached directly or through the cloud.
class IEFactura {
public:
    virtual ~IEFactura() = default;
    // The messages of the last `days` days; throws HTTPRequestError when the list cannot be had.
    virtual std::vector<MessageDTO> fetch_messages(int days = 40) = 0;
    // The message's ZIP archive; absent when it cannot be had (the reason is logged). Never throws.
    virtual std::optional<std::string> download_message(const std::string& download_id) = 0;
};

}  // namespace quorvel
