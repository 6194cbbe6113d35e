#pragma once

#include "domain/models/invoices/invoice.h"
#include "persistence/database/invoices/invoice_model.h"

namespace quorvel {

// Rows to invoice records and back. Unknown tag names are skipped when reading.
class InvoiceMapper {
public:
    Invoice to_domain(const InvoiceModel& row, const std::string& client_name = "") const;
    InvoiceSummary to_domain_summary(const InvoiceModel& row, const std::string& client_name = "") const;
    // Amount columns take the converted totals; lines are numbered from 1.
    InvoiceModel to_db(const Invoice& invoice) const;
};

}  // namespace quorvel
