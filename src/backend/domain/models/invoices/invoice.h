#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/local_datetime.h"
#include "domain/models/invoices/invoice_enums.h"
#include "domain/models/invoices/invoice_line_item.h"
#include "domain/models/invoices/invoice_tag.h"
#include "domain/money/decimal.h"

namespace quorvel {

// Tag and direction questions shared by the full invoice and its list form.
template <typename Self>
struct InvoiceTagging {
    bool is_paid() const { return has_tag(InvoiceTags::PAID); }
    bool is_overdue() const {
        const auto& self = static_cast<const Self&>(*this);
        return self.due_date && LocalDateTime::now() > *self.due_date && !is_paid();
    }
    bool has_tag(const InvoiceTag& tag) const { return static_cast<const Self&>(*this).tags.count(tag) > 0; }
    void add_tag(const InvoiceTag& tag) { static_cast<Self&>(*this).tags.insert(tag); }
    void remove_tag(const InvoiceTag& tag) { static_cast<Self&>(*this).tags.erase(tag); }
    bool is_incoming() const {
        return static_cast<const Self&>(*this).direction == InvoiceDirection::INCOMING;
    }
    bool is_outgoing() const {
        return static_cast<const Self&>(*this).direction == InvoiceDirection::OUTGOING;
    }
};

// An invoice issued by the business. Line prices are in client_currency; exchange_rate turns
// one unit of it into invoice_currency. Amounts are recomputed from the lines on every call.
struct Invoice : InvoiceTagging<Invoice> {
    int64_t id = 0;
    std::string invoice_number;
    int64_t client_id = 0;
    int64_t invoice_series_id = 0;
    std::string client_name;
    LocalDateTime issue_date;
    std::optional<LocalDateTime> due_date;
    std::string client_currency;
    std::string invoice_currency;
    double exchange_rate = 1.0;
    std::string notes;
    std::vector<InvoiceLineItem> items;
    InvoiceSource source = InvoiceSource::LOCAL_CREATED;
    InvoiceDirection direction = InvoiceDirection::OUTGOING;
    InvoiceTagSet tags;
    std::optional<std::string> efactura_message_id;
    std::optional<std::string> xml_hash;
    InvoiceType invoice_type = InvoiceType::INVOICE;
    std::optional<std::string> storno_of_invoice_number;
    std::optional<LocalDateTime> storno_of_invoice_issue_date;
    std::optional<std::string> bank_account_iban;

    struct NewInvoice {
        std::string invoice_number;
        int64_t client_id = 0;
        int64_t invoice_series_id = 0;
        std::string client_name;
        LocalDateTime issue_date;
        std::optional<LocalDateTime> due_date;
        std::string client_currency;
        std::string invoice_currency;
        double exchange_rate = 1.0;
        std::vector<InvoiceLineItem> items;
        std::string notes;
        InvoiceType invoice_type = InvoiceType::INVOICE;
        std::optional<std::string> storno_of_invoice_number;
        std::optional<LocalDateTime> storno_of_invoice_issue_date;
        std::optional<std::string> bank_account_iban;
    };
    // A new, unstored invoice tagged "created"; fails with an invalid-value error on the
    // first broken rule, amounts out of range last.
    static Invoice create(NewInvoice fields);

    // Client currency, from the rounded line amounts.
    Decimal subtotal() const;
    Decimal total_vat() const;
    Decimal total_amount() const;
    // Invoice currency; each converted and rounded by itself.
    Decimal subtotal_converted() const { return converted(subtotal()); }
    Decimal total_vat_converted() const { return converted(total_vat()); }
    Decimal total_amount_converted() const { return converted(total_amount()); }
    // VAT is accounted in RON whatever the invoice currency. Known when the invoice is in RON
    // or its line prices are; absent when neither currency is RON (no RON rate on the invoice).
    std::optional<Decimal> total_vat_in_ron() const;

    // Fails with an invalid-value error when a line, a total or a converted total leaves the
    // range of amounts; checked before anything computes them as doubles.
    void check_amounts_in_range() const;

private:
    Decimal converted(const Decimal& amount) const;
};

// The list form of an invoice: stored converted totals, no lines, nothing computed.
struct InvoiceSummary : InvoiceTagging<InvoiceSummary> {
    int64_t id = 0;
    std::string invoice_number;
    int64_t client_id = 0;
    int64_t invoice_series_id = 0;
    std::string client_name;
    LocalDateTime issue_date;
    std::optional<LocalDateTime> due_date;
    std::string client_currency;
    std::string invoice_currency;
    double exchange_rate = 1.0;
    std::string notes;
    double subtotal = 0.0;
    double total_vat = 0.0;
    double total_amount = 0.0;
    InvoiceSource source = InvoiceSource::LOCAL_CREATED;
    InvoiceDirection direction = InvoiceDirection::OUTGOING;
    InvoiceTagSet tags;
    std::optional<std::string> efactura_message_id;
    std::optional<std::string> xml_hash;
    InvoiceType invoice_type = InvoiceType::INVOICE;
    std::optional<std::string> storno_of_invoice_number;
    std::optional<LocalDateTime> storno_of_invoice_issue_date;
};

}  // namespace quorvel
