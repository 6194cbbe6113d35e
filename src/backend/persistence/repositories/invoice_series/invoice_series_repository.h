/*
 * Declares the invoice series repository, which reads, creates, updates and deactivates numbering
 * series and increments their counters through a borrowed database session.
 */
#pragma once

#include "domain/interfaces/i_invoice_series_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Works inside the request's transaction; the request commits.
class InvoiceSeriesRepository : public IInvoiceSeriesRepository {
public:
    // Holds the given session by reference; the session must outlive the repository.
    explicit InvoiceSeriesRepository(db::Session& session) : session_(session) {}

    std::optional<InvoiceSeries> get_by_id(int64_t series_id) override;
    std::vector<InvoiceSeries> get_all(bool active_only = true) override;
    std::optional<InvoiceSeries> get_default() override;
    InvoiceSeries create(const InvoiceSeries& series) override;
    InvoiceSeries update(const InvoiceSeries& series) override;
    bool delete_series(int64_t series_id) override;
    int64_t increment_counter(int64_t series_id) override;
    // Public so that callers can also clear other default flags themselves before flagging a
    // series.
    void ensure_single_default(std::optional<int64_t> new_default_id) override;

private:
    // Borrowed, never owned.
    db::Session& session_;
};

}  // namespace quorvel
