/*
 * Lists one client's invoices, each with the e-Factura state of its latest upload. handle loads
 * the client's invoice summaries, collects their ids, and fetches the latest upload states for all
 * of them in one call. It then joins the two by invoice id into ClientInvoiceListItemDTOs in
 * summary order.
 */
#pragma once

#include <memory>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_efactura_upload_repository.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

struct GetClientInvoicesQuery {
    int64_t client_id = 0;
};

// One entry of a client's invoice list, as the storno picker shows it.
struct ClientInvoiceListItemDTO {
    int64_t id = 0;
    std::string invoice_number;
    // An absent date is rendered as JSON null.
    std::optional<LocalDateTime> issue_date;
    double total_amount = 0.0;
    std::string invoice_currency;
    std::string invoice_type;
    std::string source;
    std::optional<std::string> efactura_state;  // the last upload's, when it was ever sent

    json to_dict() const {
        return {{"id", id},
                {"invoice_number", invoice_number},
                {"issue_date", issue_date ? json(issue_date->to_iso()) : json(nullptr)},
                {"total_amount", total_amount},
                {"invoice_currency", invoice_currency},
                {"invoice_type", invoice_type},
                {"source", source},
                {"efactura_state", efactura_state ? json(*efactura_state) : json(nullptr)}};
    }
};

class GetClientInvoicesQueryHandler {
public:
    GetClientInvoicesQueryHandler(std::unique_ptr<IInvoiceRepository> invoices,
                                  std::unique_ptr<IEFacturaUploadRepository> uploads)
        : invoices_(std::move(invoices)), uploads_(std::move(uploads)) {}
    std::vector<ClientInvoiceListItemDTO> handle(const GetClientInvoicesQuery& q) {
        const auto summaries = invoices_->get_by_client(q.client_id);
        std::vector<long long> ids;
        for (const auto& s : summaries) ids.push_back(s.id);
        // One batched lookup replaces a query per invoice. Ids that were never uploaded have no
        // key in the result.
        const auto states = uploads_->latest_states(ids);
        std::vector<ClientInvoiceListItemDTO> out;
        for (const auto& s : summaries) {
            auto state = states.find(s.id);
            out.push_back({s.id, s.invoice_number, s.issue_date, s.total_amount,
                           s.invoice_currency.empty() ? "RON" : s.invoice_currency,
                           std::string(to_string(s.invoice_type)), std::string(to_string(s.source)),
                           state == states.end() ? std::nullopt : std::optional<std::string>(state->second)});
        }
        return out;
    }

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IEFacturaUploadRepository> uploads_;
};

}  // namespace quorvel
