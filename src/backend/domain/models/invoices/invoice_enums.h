#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Where an invoice came from.
enum class InvoiceSource { LOCAL_CREATED, EFACTURA_RECEIVED, EFACTURA_SENT, EXTERNAL };
// Issued by the business or received by it.
enum class InvoiceDirection { OUTGOING, INCOMING };
// Kind of document; a STORNO cancels an earlier invoice with negative quantities.
enum class InvoiceType { INVOICE, PROFORMA, STORNO };

// Each member's text is its name; that text is what storage and JSON carry.
std::string_view to_string(InvoiceSource value);
std::string_view to_string(InvoiceDirection value);
std::string_view to_string(InvoiceType value);

std::optional<InvoiceSource> parse_invoice_source(std::string_view text);
std::optional<InvoiceDirection> parse_invoice_direction(std::string_view text);
std::optional<InvoiceType> parse_invoice_type(std::string_view text);

}  // namespace quorvel
