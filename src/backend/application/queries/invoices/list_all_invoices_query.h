/*
 * Request and response shapes for the all-invoices list. The query carries the filters as raw text
 * and sets, and the result holds one page of items plus the total match count and the paging
 * values that were used.
 */
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_unified_invoice_repository.h"

namespace quorvel {

// Filters as the user sent them; names that mean nothing drop their filter.
struct ListAllInvoicesQuery {
    std::optional<std::string> direction;
    std::optional<std::string> source;
    std::set<std::string> tags;
    std::set<std::string> excluding_tags;
    std::optional<LocalDateTime> date_from;
    std::optional<LocalDateTime> date_to;
    // By default the list starts at the first row and returns up to 100 rows.
    int limit = 100;
    int offset = 0;
};

struct InvoiceListItemDTO {
    UnifiedInvoice record;
    // Computed when the list is built, not read from the record.
    bool efactura_overdue = false;

    json to_response() const;
};

struct InvoiceListResultDTO {
    std::vector<InvoiceListItemDTO> invoices;
    // Counts every row matching the filter, not just the rows in this page.
    int64_t total_count = 0;
    int limit = 100;
    int offset = 0;

    json to_response() const;
};

class ListAllInvoicesQueryHandler {
public:
    explicit ListAllInvoicesQueryHandler(std::unique_ptr<IUnifiedInvoiceRepository> repo) : repo_(std::move(repo)) {}
    InvoiceListResultDTO handle(const ListAllInvoicesQuery& q);

private:
    std::unique_ptr<IUnifiedInvoiceRepository> repo_;
};

}  // namespace quorvel
