#pragma once

#include <vector>

#include "domain/models/client_contracts/client_contract.h"
#include "domain/models/dashboard/month_window.h"
#include "domain/models/exchange_rates/exchange_rates.h"

namespace quorvel {

// What the contracts running in a month could earn in it, in EUR, at 8 hours a working day.
struct EarningPotential {
    double month_eur = 0;       // rounded to cents, ties to even
    double daily_rate_eur = 0;  // the month's figure per working day, rounded the same way
};

// Only ACTIVE contracts count, each on the working days it runs. A contract in a currency the
// rates do not name counts nothing; without a EUR rate RON amounts count as EUR.
EarningPotential earning_potential(const std::vector<ClientContract>& contracts, const MonthWindow& window,
                                   const ExchangeRates& rates);

}  // namespace quorvel
