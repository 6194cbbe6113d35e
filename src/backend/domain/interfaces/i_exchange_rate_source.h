#pragma once

#include "domain/models/exchange_rates/exchange_rates.h"

namespace quorvel {

// Where the day's rates come from. Throws when they cannot be read.
class IExchangeRateSource {
public:
    virtual ~IExchangeRateSource() = default;
    virtual ExchangeRates current_rates() = 0;
};

}  // namespace quorvel
