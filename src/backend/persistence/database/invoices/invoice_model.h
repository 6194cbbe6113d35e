/*
 * Plain data holders for an invoice row and its line-item rows, with no behaviour; an InvoiceModel
 * carries its items and the set of its tag names.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvel {

// One row of invoice_items.
struct InvoiceItemModel {
    int64_t id = 0;
    int64_t invoice_id = 0;
    int line_number = 0;
    std::string description;
    double quantity = 0;
    // An item with no unit given stays "hours".
    std::string unit = "hours";
    double unit_price = 0;
    double vat_rate = 0;
};

// One row of invoices, with its lines and the names of its tags. Dates are in their stored text form.
struct InvoiceModel {
    int64_t id = 0;
    std::string invoice_number;
    int64_t client_id = 0;
    int64_t invoice_series_id = 0;
    std::string issue_date;
    std::optional<std::string> due_date;
    std::string client_currency;
    std::string invoice_currency;
    std::optional<double> exchange_rate;
    std::optional<double> subtotal;
    std::optional<double> total_vat;
    std::optional<double> total_amount;
    std::optional<std::string> notes;
    std::optional<std::string> invoice_type;
    std::optional<std::string> storno_of_invoice_number;
    std::optional<std::string> storno_of_invoice_issue_date;
    std::optional<std::string> bank_account_iban;
    std::optional<std::string> source;
    std::optional<std::string> direction;
    std::optional<std::string> efactura_message_id;
    std::optional<std::string> xml_hash;
    std::string created_at;
    std::string updated_at;

    std::vector<InvoiceItemModel> items;
    // std::set keeps tag names unique and in byte order, so a repeated name is stored once.
    std::set<std::string> tag_names;
};

}  // namespace quorvel
