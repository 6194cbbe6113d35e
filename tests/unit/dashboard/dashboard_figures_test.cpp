/*
 * Checks the dashboard figures: month windows with their working days, monthly earning potential
 * converted to EUR, ranking of top entities, and the eFactura sync warning. The `contract` helper
 * fills a contract directly instead of calling `create`. It still runs end dates through
 * `normalize_end_date`, so they cover their whole last day. The `rates` helper builds exchange
 * rates from decimal text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "domain/models/dashboard/earning_potential.h"
#include "domain/models/dashboard/month_window.h"
#include "domain/models/dashboard/sync_warning.h"
#include "domain/models/dashboard/top_entities.h"

using namespace quorvel;

namespace {

ClientContract contract(double hourly, const std::string& currency, const std::string& start,
                        const std::optional<std::string>& end = std::nullopt,
                        ContractStatus status = ContractStatus::ACTIVE) {
    ClientContract c;
    c.hourly_rate = hourly;
    c.currency = currency;
    // The parse result is dereferenced unchecked, so every start string here must be valid.
    c.start_date = *ContractDateTime::parse(start);
    if (end) c.end_date = ClientContract::normalize_end_date(ContractDateTime::parse(*end));
    c.status = status;
    return c;
}

ExchangeRates rates(std::initializer_list<std::pair<const char*, const char*>> values) {
    ExchangeRates out;
    // Rates are parsed from text into `Decimal`, which avoids binary rounding in the expected
    // figures.
    for (const auto& [code, value] : values) out[code] = Decimal::parse(value);
    return out;
}

}  // namespace

TEST(MonthWindow, SpansTheWholeMonthAndCountsMondayToFriday) {
    const auto feb = MonthWindow::of(2024, 2);
    EXPECT_EQ(feb.first.to_iso(), "2024-02-01T00:00:00");
    // Unlike a contract end, a month window's last moment carries no fractional second.
    EXPECT_EQ(feb.last.to_iso(), "2024-02-29T23:59:59");
    EXPECT_EQ(feb.working_days().size(), 21u);
    EXPECT_EQ(feb.title(), "February 2024");

    EXPECT_EQ(MonthWindow::of(2025, 3).working_days().size(), 21u);
    const auto dec = MonthWindow::of(2025, 12);
    EXPECT_EQ(dec.last.to_iso(), "2025-12-31T23:59:59");
    EXPECT_EQ(dec.title(), "December 2025");
    EXPECT_EQ(MonthWindow::of(2025, 3).working_days().front().to_iso(), "2025-03-03T00:00:00") << "1 March is a Saturday";

    // Months outside 1 to 12, including 0 and negatives, throw before any window is built.
    for (int bad : {0, 13, -1}) EXPECT_THROW(MonthWindow::of(2025, bad), std::invalid_argument) << bad;
}

TEST(EarningPotential, CountsRunningActiveContractsPerWorkingDayInEur) {
    const auto march = MonthWindow::of(2025, 3);  // 21 working days
    // The figures treat these as RON per unit. USD at 50 per hour becomes 50 × 4.60 / 5.00 = 46
    // EUR, and 8 hours give 368 per day.
    const auto eur_usd = rates({{"EUR", "5.00"}, {"USD", "4.60"}});
    struct Case {
        const char* what;
        std::vector<ClientContract> contracts;
        ExchangeRates rates;
        double daily, month;
    };
    const Case cases[] = {
        {"EUR open-ended", {contract(50, "EUR", "2024-01-01")}, {}, 400.0, 8400.0},
        {"USD through RON", {contract(50, "USD", "2024-01-01")}, eur_usd, 368.0, 7728.0},
        {"RON at the EUR rate", {contract(100, "RON", "2024-01-01")}, eur_usd, 160.0, 3360.0},
        {"RON without rates counts as EUR", {contract(100, "RON", "2024-01-01")}, {}, 800.0, 16800.0},
        {"currency without a rate", {contract(100, "CHF", "2024-01-01")}, eur_usd, 0.0, 0.0},
        {"inactive", {contract(50, "EUR", "2024-01-01", std::nullopt, ContractStatus::INACTIVE)}, {}, 0.0, 0.0},
        // Working days 3 to 7 and 10 March: 6 × 400.
        {"ends on the 10th", {contract(50, "EUR", "2024-01-01", "2025-03-10")}, {}, 114.29, 2400.0},
        {"starts on Friday the 28th", {contract(50, "EUR", "2025-03-28")}, {}, 38.1, 800.0},
        {"ended before the month", {contract(50, "EUR", "2024-01-01", "2025-02-28")}, {}, 0.0, 0.0},
        {"two at once",
         {contract(50, "EUR", "2024-01-01"), contract(100, "RON", "2024-01-01")}, eur_usd, 560.0, 11760.0},
    };
    for (const auto& c : cases) {
        const auto p = earning_potential(c.contracts, march, c.rates);
        EXPECT_DOUBLE_EQ(p.daily_rate_eur, c.daily) << c.what;
        EXPECT_DOUBLE_EQ(p.month_eur, c.month) << c.what;
    }
}

// `add` sums amount and count per name and keeps the first currency seen. Totals are compared as
// plain numbers across currencies, which is why 5000 USD ranks first. `rename` either merges into
// an existing name (Beta: 100 + 50 + 60 = 210 over 3 invoices) or moves the entry under the new
// name. Renaming an absent name adds nothing.
TEST(TopEntityTally, RanksByTotalKeepingFirstMetOrderAndCurrency) {
    TopEntityTally t;
    t.add("Beta", 100, "RON");
    t.add("Alfa", 1000, "EUR");
    t.add("Alfa", 200.005, "RON");  // added as a plain number; the first currency stays
    t.add("Gama", 100, "RON");
    t.add("CIF 111", 50, "RON");
    t.add("CIF 111", 60, "RON");
    t.add("CIF 222", 5000, "USD");
    t.add("CIF 333", 1, "RON");
    t.rename("CIF 111", "Beta");        // folded into an existing entry
    t.rename("CIF 222", "Delta SRL");   // renamed, and then met last
    t.rename("CIF 999", "Nobody");      // nothing to rename
    // After the merge exactly five names remain, so `top(5)` returns them all and `top(2)`
    // truncates.
    const auto top = t.top(5);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0].name, "Delta SRL");
    EXPECT_EQ(top[0].currency, "USD");
    EXPECT_EQ(top[1].name, "Alfa");
    EXPECT_DOUBLE_EQ(top[1].total_amount, 1200.0);
    EXPECT_EQ(top[1].currency, "EUR");
    EXPECT_EQ(top[1].invoice_count, 2);
    EXPECT_EQ(top[2].name, "Beta");
    EXPECT_DOUBLE_EQ(top[2].total_amount, 210.0);
    EXPECT_EQ(top[2].invoice_count, 3);
    EXPECT_EQ(top[3].name, "Gama");
    EXPECT_EQ(top[4].name, "CIF 333");
    EXPECT_FALSE(t.has("Nobody"));
    EXPECT_EQ(t.top(2).size(), 2u);
}

TEST(EFacturaSyncWarning, AsksForASyncFromTheFourthFullDay) {
    const auto now = std::chrono::system_clock::now();
    // Each timestamp is measured back from the same `now` passed to the function, so the results
    // do not depend on how long the test takes.
    const auto ago = [&](std::chrono::system_clock::duration d) { return OffsetDateTime::from_utc(now - d); };
    using std::chrono::hours;
    EXPECT_EQ(efactura_sync_warning(std::nullopt, now), "eFactura has never been synced");
    // Days are whole elapsed days: 5 days 2 hours reports 5, while 3 days 20 hours is still under
    // the 4-day threshold.
    EXPECT_EQ(efactura_sync_warning(ago(hours(5 * 24 + 2)), now), "eFactura sync is 5 days old. Please sync soon.");
    EXPECT_EQ(efactura_sync_warning(ago(hours(4 * 24)), now), "eFactura sync is 4 days old. Please sync soon.");
    EXPECT_EQ(efactura_sync_warning(ago(hours(3 * 24 + 20)), now), std::nullopt);
    EXPECT_EQ(efactura_sync_warning(ago(-hours(2)), now), std::nullopt) << "a clock ahead is no reason to warn";
}
