#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "application/queries/invoices/invoice_detail_dto.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

struct GetInvoiceQuery {
    int64_t invoice_id = 0;
};

class GetInvoiceQueryHandler {
public:
    explicit GetInvoiceQueryHandler(std::unique_ptr<IInvoiceRepository> invoices)
        : invoices_(std::move(invoices)) {}
    InvoiceDetailDTO handle(const GetInvoiceQuery& q) {
        auto invoice = invoices_->get_by_id(q.invoice_id);
        if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(q.invoice_id));
        return InvoiceDetailDTO::unconverted(*invoice);
    }

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
};

}  // namespace quorvel
