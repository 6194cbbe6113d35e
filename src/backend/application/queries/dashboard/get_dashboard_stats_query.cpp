/*
 * Assembles the dashboard for one month. It gathers the sync warning and last sync time from app
 * state, the working days of the month window, and the earning potential from every client's
 * contracts at the day's rates. It also finds the five largest clients and suppliers by paid
 * invoices, and the locally created outgoing invoices that are overdue for e-Factura. Each part
 * reads its own source, and to_dict writes absent values as null.
 */
#include "application/queries/dashboard/get_dashboard_stats_query.h"

#include <set>

#include "common/log.h"
#include "domain/models/dashboard/earning_potential.h"
#include "domain/models/dashboard/month_window.h"
#include "domain/models/dashboard/sync_warning.h"

namespace quorvel {
namespace {

constexpr std::size_t kTopCount = 5;
// Each of these read limits is passed to its repository call, so rows past that many are not
// counted.
constexpr int kInvoiceReadLimit = 1000;
constexpr int kMessageReadLimit = 1000;
constexpr int kOverdueScanLimit = 500;
// Suppliers taken from e-Factura are tallied under this prefix and their fiscal code until a known
// name replaces it.
constexpr const char* kUnresolvedPrefix = "CIF ";

json top_json(const std::vector<TopEntity>& entries) {
    json out = json::array();
    for (const auto& e : entries)
        out.push_back({{"name", e.name},
                       {"total_amount", e.total_amount},
                       {"currency", e.currency},
                       {"invoice_count", e.invoice_count}});
    return out;
}

template <typename T>
json or_null(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

}  // namespace

json DashboardStatsDTO::to_dict() const {
    json overdue = json::array();
    for (const auto& o : efactura_overdue_invoices)
        overdue.push_back({{"invoice_number", o.invoice_number},
                           {"counterpart_name", o.counterpart_name},
                           {"issue_date", o.issue_date},
                           {"total_amount", or_null(o.total_amount)},
                           {"currency", o.currency}});
    return {{"efactura_sync_warning", or_null(efactura_sync_warning)},
            {"working_days_remaining", working_days_remaining},
            {"total_daily_rate_eur", total_daily_rate_eur},
            {"earning_potential_eur", earning_potential_eur},
            {"top_clients", top_json(top_clients)},
            {"top_suppliers", top_json(top_suppliers)},
            {"efactura_overdue_invoices", std::move(overdue)},
            {"last_efactura_sync", or_null(last_efactura_sync)},
            {"current_month", current_month}};
}

DashboardStatsDTO GetDashboardStatsQueryHandler::handle(const GetDashboardStatsQuery& q) {
    const LocalDateTime today = LocalDateTime::now();
    // A month or year of 0 is treated like an absent one, so a given year with no month uses the
    // current month in that year.
    const int month = q.month && *q.month != 0 ? *q.month : today.month;
    const int year = q.year && *q.year != 0 ? *q.year : today.year;
    const MonthWindow window = MonthWindow::of(year, month);

    DashboardStatsDTO out;
    const auto last_sync = s_.app_state->get().last_efactura_sync;
    // The warning compares the last sync with the system clock's now, separately from the local
    // date used for the window.
    out.efactura_sync_warning = efactura_sync_warning(last_sync, std::chrono::system_clock::now());
    if (last_sync) out.last_efactura_sync = last_sync->to_iso();
    // This counts the days that window.working_days() returns for the chosen month.
    out.working_days_remaining = static_cast<int>(window.working_days().size());

    std::vector<ClientContract> contracts;
    // The contracts of every client are gathered into one list for the potential calculation.
    for (auto& client : s_.clients->get_all())
        for (auto& contract : client.contracts) contracts.push_back(std::move(contract));
    const EarningPotential potential = earning_potential(contracts, window, s_.rates());
    out.total_daily_rate_eur = potential.daily_rate_eur;
    out.earning_potential_eur = potential.month_eur;

    // One filter serves both rankings: invoices tagged PAID whose dates fall from window.first to
    // window.last. Each ranking copies it and sets its own direction.
    InvoiceFilter paid_in_month;
    paid_in_month.tags.insert(InvoiceTags::PAID);
    paid_in_month.date_from = window.first;
    paid_in_month.date_to = window.last;
    out.top_clients = top_clients(paid_in_month);
    out.top_suppliers = top_suppliers(paid_in_month);
    out.efactura_overdue_invoices = overdue_for_efactura();
    out.current_month = window.title();
    return out;
}

std::vector<TopEntity> GetDashboardStatsQueryHandler::top_clients(const InvoiceFilter& month) {
    InvoiceFilter filter = month;
    filter.direction = InvoiceDirection::OUTGOING;
    TopEntityTally tally;
    for (const auto& invoice : s_.invoices->get_all_filtered(filter, kInvoiceReadLimit))
        tally.add(invoice.client_name, invoice.total_amount, invoice.invoice_currency);
    return tally.top(kTopCount);
}

std::vector<TopEntity> GetDashboardStatsQueryHandler::top_suppliers(const InvoiceFilter& month) {
    InvoiceFilter filter = month;
    filter.direction = InvoiceDirection::INCOMING;
    TopEntityTally tally;
    for (const auto& invoice : s_.invoices->get_all_filtered(filter, kInvoiceReadLimit))
        tally.add(invoice.client_name, invoice.total_amount, invoice.invoice_currency);

    // Received e-Factura invoices count paid or not; a supplier found by fiscal code takes its
    // name. The figures are a convenience: a failure here keeps what was gathered.
    try {
        std::set<std::string> codes;
        // date_from and date_to are dereferenced here, so callers must set both, as handle does.
        for (const auto& m : s_.messages->list_filtered(message_type::INVOICE_RECEIVED, {}, month.date_from->to_iso(),
                                                        month.date_to->to_iso(), kMessageReadLimit)) {
            // A missing amount counts as 0 and a missing currency as RON. A code of 123 is tallied
            // as "CIF 123" until it is renamed.
            tally.add(kUnresolvedPrefix + m.seller_fiscal_code, m.total_amount.value_or(0.0),
                      m.currency.value_or("RON"));
            codes.insert(m.seller_fiscal_code);
        }
        // The batch lookup runs only when at least one code was seen. Codes without a non-empty
        // name keep their "CIF {code}" entry.
        if (!codes.empty())
            for (const auto& [code, business] : s_.known_businesses->get_by_cuis_batch(codes))
                if (business.name && !business.name->empty()) tally.rename(kUnresolvedPrefix + code, *business.name);
    } catch (const std::exception& e) {
        // Any std::exception from the message read or the lookup is logged, and the tally keeps
        // every entry already added, including message rows added before the throw.
        log::warning(std::string("Dashboard suppliers from e-Factura left out: ") + e.what());
    }
    return tally.top(kTopCount);
}

std::vector<EFacturaOverdueDTO> GetDashboardStatsQueryHandler::overdue_for_efactura() {
    UnifiedInvoiceFilter filter;
    filter.direction = InvoiceDirection::OUTGOING;
    filter.source = InvoiceSource::LOCAL_CREATED;
    std::vector<EFacturaOverdueDTO> out;
    // At most kOverdueScanLimit rows of locally created outgoing invoices are scanned. Each row
    // decides for itself whether it is overdue, and its creation date is reported as the issue
    // date.
    for (const auto& row : s_.unified->list_all(filter, kOverdueScanLimit))
        if (row.is_efactura_overdue())
            out.push_back({row.invoice_number, row.counterpart_name, row.creation_date.to_iso(), row.total_amount,
                           row.currency});
    return out;
}

}  // namespace quorvel
