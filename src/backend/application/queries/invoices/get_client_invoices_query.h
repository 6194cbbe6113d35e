#pragma once

#include <memory>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

struct GetClientInvoicesQuery {
    int64_t client_id = 0;
};

// One entry of a client's invoice list, as the storno picker shows it.
struct ClientInvoiceListItemDTO {
    int64_t id = 0;
    std::string invoice_number;
    std::optional<LocalDateTime> issue_date;
    double total_amount = 0.0;
    std::string invoice_currency;
    std::string invoice_type;

    json to_dict() const {
        return {{"id", id},
                {"invoice_number", invoice_number},
                {"issue_date", issue_date ? json(issue_date->to_iso()) : json(nullptr)},
                {"total_amount", total_amount},
                {"invoice_currency", invoice_currency},
                {"invoice_type", invoice_type}};
    }
};

class GetClientInvoicesQueryHandler {
public:
    explicit GetClientInvoicesQueryHandler(std::unique_ptr<IInvoiceRepository> invoices)
        : invoices_(std::move(invoices)) {}
    std::vector<ClientInvoiceListItemDTO> handle(const GetClientInvoicesQuery& q) {
        std::vector<ClientInvoiceListItemDTO> out;
        for (const auto& s : invoices_->get_by_client(q.client_id)) {
            out.push_back({s.id, s.invoice_number, s.issue_date, s.total_amount,
                           s.invoice_currency.empty() ? "RON" : s.invoice_currency,
                           std::string(to_string(s.invoice_type))});
        }
        return out;
    }

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
};

}  // namespace quorvel
