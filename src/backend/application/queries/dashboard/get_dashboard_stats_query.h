#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/json.h"
#include "domain/interfaces/i_app_state_repository.h"
#include "domain/interfaces/i_client_repository.h"
#include "domain/interfaces/i_efactura_message_repository.h"
#include "domain/interfaces/i_invoice_repository.h"
#include "domain/interfaces/i_known_business_repository.h"
#include "domain/interfaces/i_unified_invoice_repository.h"
#include "domain/models/dashboard/top_entities.h"
#include "domain/models/exchange_rates/exchange_rates.h"

namespace quorvel {

// Month and year of the current local date when absent or 0.
struct GetDashboardStatsQuery {
    std::optional<int> month;
    std::optional<int> year;
};

struct EFacturaOverdueDTO {
    std::string invoice_number;
    std::string counterpart_name;
    std::string issue_date;  // ISO 8601 date-time
    std::optional<double> total_amount;
    std::string currency;
};

struct DashboardStatsDTO {
    std::optional<std::string> efactura_sync_warning;
    int working_days_remaining = 0;
    double total_daily_rate_eur = 0;
    double earning_potential_eur = 0;
    std::vector<TopEntity> top_clients;
    std::vector<TopEntity> top_suppliers;
    std::vector<EFacturaOverdueDTO> efactura_overdue_invoices;
    std::optional<std::string> last_efactura_sync;
    std::string current_month;

    json to_dict() const;
};

struct DashboardSources {
    std::unique_ptr<IInvoiceRepository> invoices;
    std::unique_ptr<IClientRepository> clients;
    std::unique_ptr<IAppStateRepository> app_state;
    std::unique_ptr<IEFacturaMessageRepository> messages;
    std::unique_ptr<IKnownBusinessRepository> known_businesses;
    std::unique_ptr<IUnifiedInvoiceRepository> unified;
    // The day's rates in RON; empty when they cannot be had.
    std::function<ExchangeRates()> rates;
};

// One month at a glance, computed afresh on every request; nothing is stored.
class GetDashboardStatsQueryHandler {
public:
    explicit GetDashboardStatsQueryHandler(DashboardSources sources) : s_(std::move(sources)) {}

    // std::invalid_argument for a month outside 1 to 12.
    DashboardStatsDTO handle(const GetDashboardStatsQuery& q);

private:
    std::vector<TopEntity> top_clients(const InvoiceFilter& month);
    std::vector<TopEntity> top_suppliers(const InvoiceFilter& month);
    std::vector<EFacturaOverdueDTO> overdue_for_efactura();

    DashboardSources s_;
};

}  // namespace quorvel
