#pragma once

#include <memory>

#include "application/commands/invoices/invoice_documents.h"
#include "application/errors/errors.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

struct DeleteInvoiceCommand {
    int64_t invoice_id = 0;
};

// Removes the invoice with its lines, tags and payment links, and its generated files.
// Attachments stay, and the series counter does not go back.
class DeleteInvoiceCommandHandler {
public:
    DeleteInvoiceCommandHandler(std::unique_ptr<IInvoiceRepository> invoices,
                                std::unique_ptr<IInvoiceDocuments> documents)
        : invoices_(std::move(invoices)), documents_(std::move(documents)) {}

    void handle(const DeleteInvoiceCommand& c) {
        auto invoice = invoices_->get_by_id(c.invoice_id);
        if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(c.invoice_id));
        discard_generated_files(documents_.get(), invoice->invoice_number,
                                "Warning: Failed to delete document ");
        if (!invoices_->delete_invoice(c.invoice_id))
            throw std::runtime_error("Failed to delete invoice with ID " + std::to_string(c.invoice_id));
    }

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IInvoiceDocuments> documents_;
};

}  // namespace quorvel
