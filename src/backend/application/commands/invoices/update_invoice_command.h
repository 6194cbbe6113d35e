#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "application/commands/invoices/invoice_documents.h"
#include "domain/interfaces/i_client_repository.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

// A line of an update request, already shaped by the request schema.
struct InvoiceLineInput {
    std::string description;
    double quantity = 0;
    std::string unit;
    double unit_price = 0;
    double vat_rate = 0;
};

struct UpdateInvoiceCommand {
    int64_t invoice_id = 0;
    int64_t client_id = 0;  // supplies the payment term only
    std::optional<double> exchange_rate;
    std::optional<LocalDateTime> issue_date;
    std::optional<std::vector<InvoiceLineInput>> items;
    std::optional<std::string> bank_account_iban;
};

// Changes what may change after issue and throws the generated files away, so that they are
// never out of date.
class UpdateInvoiceCommandHandler {
public:
    UpdateInvoiceCommandHandler(std::unique_ptr<IInvoiceRepository> invoices,
                                std::unique_ptr<IClientRepository> clients,
                                std::unique_ptr<IInvoiceDocuments> documents)
        : invoices_(std::move(invoices)), clients_(std::move(clients)), documents_(std::move(documents)) {}

    void handle(const UpdateInvoiceCommand& command);

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IClientRepository> clients_;
    std::unique_ptr<IInvoiceDocuments> documents_;
};

}  // namespace quorvel
