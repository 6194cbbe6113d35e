/*
 * Answers one invoice by id. handle uses the detail DTO with lines and client-currency amounts,
 * then adds the state of the invoice's latest e-Factura upload.
 */
#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "application/queries/invoices/invoice_detail_dto.h"
#include "domain/interfaces/i_efactura_upload_repository.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

struct GetInvoiceQuery {
    int64_t invoice_id = 0;
};

class GetInvoiceQueryHandler {
public:
    GetInvoiceQueryHandler(std::unique_ptr<IInvoiceRepository> invoices,
                           std::unique_ptr<IEFacturaUploadRepository> uploads)
        : invoices_(std::move(invoices)), uploads_(std::move(uploads)) {}
    InvoiceDetailDTO handle(const GetInvoiceQuery& q) {
        auto invoice = invoices_->get_by_id(q.invoice_id);
        if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(q.invoice_id));
        // The unconverted form is used, so the answer carries the lines and their amounts.
        auto dto = InvoiceDetailDTO::unconverted(*invoice);
        // If the invoice was never uploaded, efactura_state stays empty and renders as null.
        if (auto upload = uploads_->latest_for_invoice(q.invoice_id)) dto.efactura_state = upload->state;
        return dto;
    }

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IEFacturaUploadRepository> uploads_;
};

}  // namespace quorvel
