#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/invoices/external_invoice.h"

namespace quorvel {

struct ExternalInvoiceFilter {
    std::optional<std::string> counterpart_name;  // any case, anywhere in the name
    std::optional<std::string> currency;
    std::optional<LocalDateTime> date_from;  // inclusive
    std::optional<LocalDateTime> date_to;    // inclusive
};

// Each write is committed at once.
class IExternalInvoiceRepository {
public:
    virtual ~IExternalInvoiceRepository() = default;
    virtual std::optional<ExternalInvoice> get_by_id(int64_t invoice_id) = 0;
    virtual std::optional<ExternalInvoice> get_by_invoice_number(const std::string& invoice_number) = 0;
    // Newest invoice date first.
    virtual std::vector<ExternalInvoice> get_all(const ExternalInvoiceFilter& filter) = 0;
    // Inserts (no id) or updates; an invalid-value error names what went wrong.
    virtual ExternalInvoice save(const ExternalInvoice& invoice) = 0;
    virtual bool remove(int64_t invoice_id) = 0;
    virtual void add_tag(int64_t invoice_id, const std::string& tag_name) = 0;
    virtual void remove_tag(int64_t invoice_id, const std::string& tag_name) = 0;
};

}  // namespace quorvel
