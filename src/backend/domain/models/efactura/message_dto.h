#pragma once

#include <string>

#include "common/clock.h"

namespace quorvel {

// One entry of ANAF's e-Factura message list for a fiscal code.
struct MessageDTO {
    std::string message_id;      // ANAF's "id", used for the download
    OffsetDateTime creation_date;  // Bucharest wall-clock time with its offset
    std::string request_id;      // "id_solicitare"
    std::string seller_fiscal_code;
    std::string beneficiary_fiscal_code;
    std::string type;  // "tip": FACTURA PRIMITA, FACTURA TRIMISA, ERORI FACTURA...

    bool operator==(const MessageDTO&) const = default;
};

}  // namespace quorvel
