#pragma once

#include <memory>

#include "common/json.h"
#include "domain/interfaces/i_exchange_rate_source.h"

namespace quorvel {

struct ExchangeRatesDTO {
    ExchangeRates rates;

    json to_dict() const {
        json out = json::object();
        for (const auto& [code, value] : rates) out[code] = value.to_double();
        return {{"exchange_rates", out}};
    }
};

// The day's rates. The currency asked for is accepted and changes nothing: rates are always RON.
struct GetExchangeRatesQuery {
    std::string currency = "RON";
};

class GetExchangeRatesQueryHandler {
public:
    explicit GetExchangeRatesQueryHandler(std::unique_ptr<IExchangeRateSource> source) : source_(std::move(source)) {}

    // Throws with the reason when the rates cannot be read.
    ExchangeRatesDTO handle(const GetExchangeRatesQuery&) { return ExchangeRatesDTO{source_->current_rates()}; }

private:
    std::unique_ptr<IExchangeRateSource> source_;
};

}  // namespace quorvel
