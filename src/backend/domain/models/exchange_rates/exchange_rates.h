#pragma once

#include <map>
#include <string>

#include "domain/money/decimal.h"

namespace quorvel {

// The day's rates: three-letter currency code to the value in RON of one unit.
using ExchangeRates = std::map<std::string, Decimal>;

// The amount in RON: unchanged for RON and for a currency without a rate.
inline Decimal to_ron(const Decimal& amount, const std::string& currency, const ExchangeRates& rates) {
    if (currency == "RON") return amount;
    auto it = rates.find(currency);
    return it == rates.end() ? amount : amount * it->second;
}

}  // namespace quorvel
