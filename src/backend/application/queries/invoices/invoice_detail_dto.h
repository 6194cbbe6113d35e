#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "domain/models/invoices/invoice.h"

namespace quorvel {

// One line as answered: its fields, and its computed amounts when the answer has them.
struct InvoiceLineDTO {
    std::string description;
    double quantity = 0;
    double unit_price = 0;
    std::string unit;
    double vat_rate = 0;
    std::optional<Decimal> subtotal, vat_amount, total;

    static InvoiceLineDTO from(const InvoiceLineItem& item, bool with_amounts);
    json to_dict() const;
};

struct InvoiceDetailDTO {
    int64_t id = 0;
    std::string invoice_number;
    int64_t client_id = 0;
    std::string client_name;
    LocalDateTime issue_date;
    std::optional<LocalDateTime> due_date;
    std::string client_currency;
    std::string invoice_currency;
    double exchange_rate = 1.0;
    Decimal subtotal;
    Decimal total_vat;
    Decimal total_amount;
    std::string notes;
    std::vector<std::string> tags;
    std::vector<InvoiceLineDTO> items;
    InvoiceType invoice_type = InvoiceType::INVOICE;
    std::optional<std::string> storno_of_invoice_number;
    std::optional<std::string> bank_account_iban;
    InvoiceSource source = InvoiceSource::LOCAL_CREATED;
    std::optional<std::string> efactura_state;  // the last upload's, when it was ever sent

    // Amounts in the invoice currency, no lines: the answer to a create.
    static InvoiceDetailDTO converted(const Invoice& invoice);
    // Amounts in the client currency, recomputed from the lines, which come with their amounts.
    static InvoiceDetailDTO unconverted(const Invoice& invoice);

    json to_dict() const;
};

}  // namespace quorvel
