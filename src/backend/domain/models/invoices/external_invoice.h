#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/local_datetime.h"

namespace quorvel {

// An invoice from a supplier outside e-Factura, typed in by hand: a header only.
struct ExternalInvoice {
    std::optional<int64_t> id;
    std::string counterpart_name;  // trimmed
    std::string invoice_number;    // trimmed, unique among external invoices
    LocalDateTime invoice_date;
    std::string currency;  // upper case
    double amount = 0;     // the total, above zero
    std::string description;
    std::optional<std::string> created_at;
    std::optional<std::string> updated_at;
};

}  // namespace quorvel
