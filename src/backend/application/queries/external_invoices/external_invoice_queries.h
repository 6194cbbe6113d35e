/*
 * Answers the two read requests for invoices recorded as external: a filtered list and a single
 * invoice by id. The handler owns its repository, wraps each ExternalInvoice it returns in an
 * ExternalInvoiceDTO, and the DTO's to_response renders it as the JSON answer.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "application/errors/errors.h"
#include "common/json.h"
#include "domain/interfaces/i_external_invoice_repository.h"

namespace quorvel {

struct ExternalInvoiceDTO {
    ExternalInvoice invoice;

    json to_response() const {
        // An invoice without an id is rendered with id 0, and missing timestamps become empty
        // strings rather than null.
        return {{"id", invoice.id.value_or(0)},
                {"counterpart_name", invoice.counterpart_name},
                {"invoice_number", invoice.invoice_number},
                {"invoice_date", invoice.invoice_date.to_iso()},
                {"currency", invoice.currency},
                {"amount", invoice.amount},
                {"description", invoice.description},
                {"created_at", invoice.created_at.value_or("")},
                {"updated_at", invoice.updated_at.value_or("")}};
    }
};

using ListExternalInvoicesQuery = ExternalInvoiceFilter;
struct GetExternalInvoiceQuery {
    int64_t invoice_id = 0;
};

class ExternalInvoiceQueryHandler {
public:
    explicit ExternalInvoiceQueryHandler(std::unique_ptr<IExternalInvoiceRepository> r) : repo_(std::move(r)) {}

    std::vector<ExternalInvoiceDTO> handle(const ListExternalInvoicesQuery& q) {
        std::vector<ExternalInvoiceDTO> out;
        // Each invoice is moved out of the repository's result into its DTO, so nothing is copied.
        for (auto& invoice : repo_->get_all(q)) out.push_back({std::move(invoice)});
        return out;
    }
    // NotFoundError without the id when there is no such invoice.
    ExternalInvoiceDTO handle(const GetExternalInvoiceQuery& q) {
        auto invoice = repo_->get_by_id(q.invoice_id);
        if (!invoice) throw NotFoundError(ResourceType::EXTERNAL_INVOICE);
        return {std::move(*invoice)};
    }

private:
    std::unique_ptr<IExternalInvoiceRepository> repo_;
};

}  // namespace quorvel
