#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/models/invoices/invoice.h"

namespace quorvel {

// Filters of the list read; each one given narrows the result.
struct InvoiceFilter {
    std::optional<InvoiceDirection> direction;
    std::optional<InvoiceSource> source;
    InvoiceTagSet tags;  // every named tag must be on the invoice
    std::optional<LocalDateTime> date_from;
    std::optional<LocalDateTime> date_to;
};

class IInvoiceRepository {
public:
    virtual ~IInvoiceRepository() = default;
    // Stores a new invoice (id 0) or overwrites a stored one; returns it as stored, with its client name.
    virtual Invoice save(const Invoice& invoice) = 0;
    virtual std::optional<Invoice> get_by_id(int64_t invoice_id) = 0;
    virtual std::optional<Invoice> get_by_number(const std::string& invoice_number) = 0;
    // Newest first.
    virtual std::vector<Invoice> get_all(int limit = 100, int offset = 0) = 0;
    virtual std::vector<InvoiceSummary> get_all_filtered(const InvoiceFilter& filter, int limit = 100,
                                                         int offset = 0) = 0;
    // All invoices of one client with their stored totals, newest first.
    virtual std::vector<InvoiceSummary> get_by_client(int64_t client_id) = 0;
    // False when there was nothing to remove.
    virtual bool delete_invoice(int64_t invoice_id) = 0;
};

}  // namespace quorvel
