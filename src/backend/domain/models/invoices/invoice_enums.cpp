/*
 * Converts invoice source, direction and type to their stored texts and back. Each parser tries
 * every member through to_string, so writing and parsing stay in step. Matching is exact and
 * case-sensitive, so "storno" does not parse.
 */
#include "domain/models/invoices/invoice_enums.h"

namespace quorvel {

std::string_view to_string(InvoiceSource value) {
    switch (value) {
        case InvoiceSource::LOCAL_CREATED:
            return "LOCAL_CREATED";
        case InvoiceSource::EFACTURA_RECEIVED:
            return "EFACTURA_RECEIVED";
        case InvoiceSource::EFACTURA_SENT:
            return "EFACTURA_SENT";
        case InvoiceSource::EXTERNAL:
            return "EXTERNAL";
    }
    // Reached only for a value outside the enumeration, which reads as LOCAL_CREATED.
    return "LOCAL_CREATED";
}

std::string_view to_string(InvoiceDirection value) {
    // Any value other than INCOMING, including one outside the enumeration, gives OUTGOING.
    return value == InvoiceDirection::INCOMING ? "INCOMING" : "OUTGOING";
}

std::string_view to_string(InvoiceType value) {
    switch (value) {
        case InvoiceType::INVOICE:
            return "INVOICE";
        case InvoiceType::PROFORMA:
            return "PROFORMA";
        case InvoiceType::STORNO:
            return "STORNO";
    }
    // A value outside the enumeration falls back to INVOICE.
    return "INVOICE";
}

std::optional<InvoiceSource> parse_invoice_source(std::string_view text) {
    for (auto v : {InvoiceSource::LOCAL_CREATED, InvoiceSource::EFACTURA_RECEIVED,
                   InvoiceSource::EFACTURA_SENT, InvoiceSource::EXTERNAL})
        if (to_string(v) == text) return v;
    return std::nullopt;
}

std::optional<InvoiceDirection> parse_invoice_direction(std::string_view text) {
    for (auto v : {InvoiceDirection::OUTGOING, InvoiceDirection::INCOMING})
        if (to_string(v) == text) return v;
    return std::nullopt;
}

std::optional<InvoiceType> parse_invoice_type(std::string_view text) {
    for (auto v : {InvoiceType::INVOICE, InvoiceType::PROFORMA, InvoiceType::STORNO})
        if (to_string(v) == text) return v;
    return std::nullopt;
}

}  // namespace quorvel
