#pragma once

#include <memory>
#include <optional>
#include <string>

#include "application/queries/invoices/invoice_detail_dto.h"
#include "common/json.h"
#include "domain/interfaces/i_client_repository.h"
#include "domain/interfaces/i_invoice_repository.h"
#include "domain/interfaces/i_invoice_series_repository.h"

namespace quorvel {

struct CreateInvoiceCommand {
    int64_t client_id = 0;
    int64_t invoice_series_id = 0;
    std::string invoice_number;
    std::string invoice_currency = "RON";
    double exchange_rate = 1.0;
    std::string notes;
    json items = json::array();  // line objects as sent; checked here, line by line
    std::optional<LocalDateTime> issue_date;
    InvoiceType invoice_type = InvoiceType::INVOICE;
    std::optional<std::string> storno_of_invoice_number;
    std::optional<std::string> bank_account_iban;
};

// Stores the invoice and raises its series counter in the same session: both or neither.
class CreateInvoiceCommandHandler {
public:
    CreateInvoiceCommandHandler(std::unique_ptr<IInvoiceRepository> invoices,
                                std::unique_ptr<IClientRepository> clients,
                                std::unique_ptr<IInvoiceSeriesRepository> series)
        : invoices_(std::move(invoices)), clients_(std::move(clients)), series_(std::move(series)) {}

    InvoiceDetailDTO handle(const CreateInvoiceCommand& command);

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IClientRepository> clients_;
    std::unique_ptr<IInvoiceSeriesRepository> series_;
};

// A line object of a create request as a line item; fails with InvalidLineItemError
// ("Invalid line item: ...") on a missing key, an unreadable number or a broken line rule.
InvoiceLineItem line_item_from_request(const json& line);

}  // namespace quorvel
