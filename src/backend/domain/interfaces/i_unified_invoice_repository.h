#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "domain/models/invoices/unified_invoice.h"

namespace quorvel {

// Filters of the invoice list, all combined; an absent one does not filter.
struct UnifiedInvoiceFilter {
    std::optional<InvoiceDirection> direction;
    std::optional<InvoiceSource> source;
    std::set<std::string> tags;            // each must be carried
    std::set<std::string> excluding_tags;  // none may be carried
    std::optional<LocalDateTime> date_from;  // inclusive
    std::optional<LocalDateTime> date_to;    // inclusive
};

// Every invoice the business knows of, read from one view. A page costs a fixed number of queries.
class IUnifiedInvoiceRepository {
public:
    virtual ~IUnifiedInvoiceRepository() = default;
    // Newest creation date first.
    virtual std::vector<UnifiedInvoice> list_all(const UnifiedInvoiceFilter& filter, int limit = 100,
                                                 int offset = 0) = 0;
    virtual int64_t count(const UnifiedInvoiceFilter& filter) = 0;
    // With the invoice's own tags only.
    virtual std::optional<UnifiedInvoice> get_by_invoice_id(int64_t invoice_id) = 0;
    // With the message's own tags only.
    virtual std::optional<UnifiedInvoice> get_by_efactura_message_id(const std::string& message_id) = 0;
    // The first row with exactly that number.
    virtual std::optional<UnifiedInvoice> get_by_invoice_number(const std::string& invoice_number) = 0;
    // The first row matching any id given; absent when none is given.
    virtual std::optional<UnifiedInvoice> get_by_invoice_id_or_efactura_id(
        std::optional<int64_t> invoice_id, std::optional<std::string> efactura_message_id,
        std::optional<int64_t> external_invoice_id) = 0;
};

}  // namespace quorvel
