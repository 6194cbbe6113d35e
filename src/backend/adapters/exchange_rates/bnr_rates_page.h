#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "domain/interfaces/i_exchange_rate_source.h"

namespace quorvel {

// A rate on the page that does not read as a number.
class ExchangeRatePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rates of the "Curs Bnr Azi" panel of the page: each "1 <CODE> = <number> Lei" gives the
// first three letters of the code its value; a later line for the same code wins. A page
// without the panel gives no rates; a number with a comma throws ExchangeRatePageError.
ExchangeRates parse_bnr_rates_page(std::string_view html);

// The public page with the day's BNR rates, its address taken from the settings.
class BnrRatesPage : public IExchangeRateSource {
public:
    BnrRatesPage();
    explicit BnrRatesPage(std::string url) : url_(std::move(url)) {}
    // Throws with the reason when the page cannot be fetched or read.
    ExchangeRates current_rates() override;

private:
    std::string url_;
};

// The day's rates, or none at all when anything fails; the failure is logged. Without a source,
// the page named by the settings.
ExchangeRates fetch_bnr_rates();
ExchangeRates fetch_bnr_rates(IExchangeRateSource& source);

}  // namespace quorvel
