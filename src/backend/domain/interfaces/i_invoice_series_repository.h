#pragma once

#include <optional>
#include <vector>

#include "domain/models/invoice_series/invoice_series.h"

namespace quorvel {

class IInvoiceSeriesRepository {
public:
    virtual ~IInvoiceSeriesRepository() = default;
    // Active or not.
    virtual std::optional<InvoiceSeries> get_by_id(int64_t series_id) = 0;
    // Default first, then by name.
    virtual std::vector<InvoiceSeries> get_all(bool active_only = true) = 0;
    // The flagged active series, else the earliest created active one.
    virtual std::optional<InvoiceSeries> get_default() = 0;
    virtual InvoiceSeries create(const InvoiceSeries& series) = 0;
    virtual InvoiceSeries update(const InvoiceSeries& series) = 0;
    // Soft delete; false when missing.
    virtual bool delete_series(int64_t series_id) = 0;
    // Raises the stored counter by one in one statement; returns the new counter.
    virtual int64_t increment_counter(int64_t series_id) = 0;
    virtual void ensure_single_default(std::optional<int64_t> new_default_id) = 0;
};

}  // namespace quorvel
