#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/local_datetime.h"
#include "domain/models/invoices/invoice_enums.h"
#include "domain/models/invoices/invoice_tag.h"

namespace quorvel {

// One row of the invoice list, whatever its origin: an issued invoice, an e-Factura message,
// both paired by invoice number, or an external invoice.
struct UnifiedInvoice {
    std::string record_type;  // "invoice", "efactura", "matched" or "external"
    std::optional<int64_t> invoice_id;
    std::optional<std::string> efactura_message_id;
    std::optional<int64_t> external_invoice_id;
    std::string invoice_number;
    std::string counterpart_name;
    std::optional<std::string> counterpart_country;
    LocalDateTime creation_date;
    std::optional<double> total_amount;
    std::string currency = "RON";
    std::optional<std::string> invoice_status;
    std::optional<std::string> efactura_status;
    InvoiceSource source = InvoiceSource::LOCAL_CREATED;
    InvoiceDirection direction = InvoiceDirection::OUTGOING;
    InvoiceTagSet tags;
    InvoiceType invoice_type = InvoiceType::INVOICE;

    bool is_matched() const { return record_type == "matched"; }
    bool has_local_invoice() const { return invoice_id.has_value(); }
    bool has_efactura() const { return efactura_message_id.has_value(); }
    bool is_external() const { return record_type == "external"; }
    bool is_from_local() const { return record_type == "invoice" || record_type == "matched"; }
    bool is_incoming() const { return direction == InvoiceDirection::INCOMING; }
    bool is_outgoing() const { return direction == InvoiceDirection::OUTGOING; }
    bool has_tag(const InvoiceTag& tag) const { return tags.count(tag) > 0; }
    bool has_tag_by_name(const std::string& name) const;
    // "ro", "romania", "românia" or anything containing "roman", in any case.
    bool is_romanian_counterpart() const;
    // An outgoing local invoice to a Romanian party that has no e-Factura message after
    // `business_days` working days (Monday to Friday, holidays not counted) before `today`.
    bool is_efactura_overdue(const LocalDateTime& today, int business_days = 5) const;
    bool is_efactura_overdue(int business_days = 5) const;
};

// Working days from `from` up to, not including, `to` (dates only, Monday to Friday).
int count_business_days(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace quorvel
