#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/date.h"

namespace quorvel {

// What the invoice PDF shows, gathered from the invoice, the business, the client and the
// bank account. Amounts are exact decimal texts.
struct InvoicePdfLine {
    std::string description;
    double quantity = 0;
    std::string unit;
    std::string unit_price;
    std::string vat_rate;  // a fraction: "0.19"
    bool has_vat = false;  // rate above zero
    std::string subtotal;
    std::string vat_amount;
    std::string total;
};

struct InvoicePdfModel {
    enum class Kind { Invoice, Proforma, Storno };
    Kind kind = Kind::Invoice;
    std::string invoice_number;
    std::optional<Date> issue_date;
    std::optional<Date> due_date;
    std::optional<std::string> storno_of_invoice_number;
    std::string client_currency;
    std::string invoice_currency;
    std::string exchange_rate;
    std::string notes;
    std::vector<InvoicePdfLine> lines;
    std::string subtotal, total_vat, total_amount;
    std::string subtotal_converted, total_vat_converted, total_amount_converted;

    std::string business_name, business_country, business_city, business_address, business_cui, business_vat_code;

    std::string client_name;
    std::optional<std::string> client_country, client_state, client_city;
    std::string client_address;
    std::vector<std::pair<std::string, std::string>> custom_fields;  // in stored order
    std::string background_color = "#f8f9fa";
    std::string accent_color = "#007bff";

    std::string bank_name, iban, swift_code, bank_currency;
};

}  // namespace quorvel
