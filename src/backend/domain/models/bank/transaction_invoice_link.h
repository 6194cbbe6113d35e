#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// A link from a bank transaction to the invoice it pays: an issued invoice, an e-Factura
// message or an external invoice.
struct TransactionInvoiceLink {
    std::int64_t id = 0;
    std::int64_t transaction_id = 0;
    std::optional<std::int64_t> invoice_id;
    std::optional<std::string> efactura_message_id;
    std::optional<std::int64_t> external_invoice_id;
};

}  // namespace quorvel
