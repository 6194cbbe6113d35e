/*
 * Estimates what client contracts could earn in a month. Contracts that are ACTIVE and overlap the
 * month by date are picked once. Then each working day adds eight hours at the rate of every
 * contract current at that day's midnight, converted to EUR through RON. The total and its per-day
 * share are rounded to cents.
 */
#include "domain/models/dashboard/earning_potential.h"

#include <optional>
#include <tuple>

namespace quorvel {
namespace {

constexpr double kHoursPerDay = 8.0;

auto day_of(const ContractDateTime& t) { return std::tuple(t.year, t.month, t.day); }
auto day_of(const LocalDateTime& t) { return std::tuple(t.year, t.month, t.day); }

// Within the month by date: starts by its last day and has not ended before its first.
bool overlaps(const ClientContract& c, const MonthWindow& w) {
    return day_of(c.start_date) <= day_of(w.last) && (!c.end_date || day_of(*c.end_date) >= day_of(w.first));
}

// The daily rate in EUR: through RON at the day's rates; absent when the currency has none.
std::optional<double> in_eur(double amount, const std::string& currency, const ExchangeRates& rates) {
    if (currency == "EUR") return amount;
    double ron_per_unit = 1.0;
    if (currency != "RON") {
        const auto rate = rates.find(currency);
        if (rate == rates.end()) return std::nullopt;
        // Rates are read as RON per unit of the currency. For example, 400 USD with USD at 4.6 and
        // EUR at 5.0 gives 400 × 4.6 / 5.0 = 368 EUR.
        ron_per_unit = rate->second.to_double();
    }
    const auto eur = rates.find("EUR");
    return amount * ron_per_unit / (eur == rates.end() ? 1.0 : eur->second.to_double());
}

double to_cents(double value) { return Decimal::from_double(value).round_half_even(2).to_double(); }

}  // namespace

EarningPotential earning_potential(const std::vector<ClientContract>& contracts, const MonthWindow& window,
                                   const ExchangeRates& rates) {
    std::vector<const ClientContract*> running;
    for (const auto& c : contracts)
        if (c.is_active() && overlaps(c, window)) running.push_back(&c);

    const auto days = window.working_days();
    double total = 0;
    for (const auto& day : days) {
        // The check is made at midnight, so a contract starting later on its first day does not
        // count that day. An end date at 23:59:59.999999 counts its last day.
        const ContractDateTime midnight{day.year, day.month, day.day, 0, 0, 0, 0, std::nullopt};
        for (const auto* c : running) {
            if (!c->is_current(midnight)) continue;
            if (const auto eur = in_eur(c->hourly_rate * kHoursPerDay, c->currency, rates)) total += *eur;
        }
    }
    EarningPotential out;
    out.month_eur = to_cents(total);
    // Guarded so that an empty day list gives 0 instead of dividing by zero.
    out.daily_rate_eur = days.empty() ? 0.0 : to_cents(total / static_cast<double>(days.size()));
    return out;
}

}  // namespace quorvel
