/*
 * Tests the exchange-rate page reader and what uses it. parse_bnr_rates_page takes lines of the
 * form "1 CODE = number Lei" only from the body div after a heading reading Curs Bnr Azi. to_ron
 * multiplies by a rate when one exists. fetch_bnr_rates turns a network failure, an error status
 * or an unreadable number into an empty result.
 */
#include <gtest/gtest.h>

#include "adapters/exchange_rates/bnr_rates_page.h"
#include "support/stand_in_server.h"

using namespace quorvel;
using quorvel::testing::StandInReply;
using quorvel::testing::StandInRequest;
using quorvel::testing::StandInServer;
using quorvel::testing::unused_loopback_port;

namespace {

// Always appends a 1 GBP rate after the panel closes, so every case also checks that text outside
// the panel is ignored.
std::string page(const std::string& heading, const std::string& body_class, const std::string& lines) {
    return "<div class='panel-heading'>" + heading + "</div>\n  <div class=\"" + body_class + "\">" + lines +
           "</div><div>1 GBP = 5.8 Lei</div>";
}

// Decimals become their to_string text so the expectations can be written as plain strings.
std::map<std::string, std::string> as_text(const ExchangeRates& rates) {
    std::map<std::string, std::string> out;
    for (const auto& [code, value] : rates) out[code] = value.to_string();
    return out;
}

}  // namespace

// A four-letter code yields its first three letters (XAUG gives XAU). A repeated code keeps the
// later value, 4.56. Tag names match in any case and the class may be unquoted.
TEST(BnrRatesPage, ReadsTheRatesPanelOnly) {
    using Rates = std::map<std::string, std::string>;
    const struct {
        std::string html;
        Rates expected;
    } cases[] = {
        {page("Curs Bnr Azi", "panel-body", "1 EUR = 4.9735 Lei<br/>1 XAUG = 500.1 Lei"),
         Rates{{"EUR", "4.9735"}, {"XAU", "500.1"}}},
        // Blanks around the heading, a longer class, spacing inside the line, a repeated code.
        {page("\n  Curs Bnr Azi  ", "panel-body rates", "1  USD=4.55Lei 1 USD =  4.56 Lei"), Rates{{"USD", "4.56"}}},
        // Not "1 unit", a lower-case code, a code too long or too short: not rates.
        {page("Curs Bnr Azi", "panel-body", "100 HUF = 1.2 Lei 1 eur = 4.9 Lei 1 ABCDEF = 2 Lei 1 AB = 2 Lei"), Rates{}},
        // Another heading, or a body class that does not start with panel-body.
        {page("Curs Euro", "panel-body", "1 EUR = 4.9 Lei"), Rates{}},
        {page("Curs Bnr Azi", "body panel-body", "1 EUR = 4.9 Lei"), Rates{}},
        {"<p>no panel at all: 1 EUR = 4.9 Lei</p>", Rates{}},
        // The heading may carry more classes; the content stops at the first closing div.
        {"<DIV class=\"panel panel-heading\">Curs Bnr Azi</DIV><div class=panel-body>1 CHF = 5.3 Lei</div>1 EUR = 4.9 Lei",
         Rates{{"CHF", "5.3"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(as_text(parse_bnr_rates_page(c.html)), c.expected) << c.html;
}

// Anything but a plain dot decimal, such as a decimal comma, two dots or a thousands separator,
// throws rather than being skipped.
TEST(BnrRatesPage, NumberThatDoesNotReadFails) {
    for (const char* number : {"4,9735", "4.97.1", "1,234.5"}) {
        const std::string html = page("Curs Bnr Azi", "panel-body", std::string("1 EUR = ") + number + " Lei");
        EXPECT_THROW(parse_bnr_rates_page(html), ExchangeRatePageError) << number;
    }
}

// With no rate the amount stays as given. RON stays unchanged even when a RON rate of 2 exists.
// 10.01 times 4.5 gives exactly 45.045.
TEST(ToRon, ConvertsOnlyCurrenciesWithARate) {
    const ExchangeRates rates{{"EUR", Decimal::parse("4.5")}};
    EXPECT_EQ(to_ron(Decimal::from_int(100), "USD", {}), Decimal::from_int(100));
    EXPECT_EQ(to_ron(Decimal::from_int(100), "EUR", rates), Decimal::from_int(450));
    EXPECT_EQ(to_ron(Decimal::parse("19.99"), "RON", {{"RON", Decimal::from_int(2)}}), Decimal::parse("19.99"));
    EXPECT_EQ(to_ron(Decimal::parse("10.01"), "EUR", rates).to_string(), "45.045") << "exact, not rounded";
}

// A closed loopback port, a page whose number uses a comma, and a 503 reply each yield no rates;
// only the well-formed page gives EUR 4.97.
TEST(FetchBnrRates, AnyFailureGivesNoRates) {
    StandInServer comma([](const StandInRequest&) {
        return StandInReply{200, page("Curs Bnr Azi", "panel-body", "1 EUR = 4,97 Lei"), "text/html"};
    });
    StandInServer fine([](const StandInRequest&) {
        return StandInReply{200, page("Curs Bnr Azi", "panel-body", "1 EUR = 4.97 Lei"), "text/html"};
    });
    StandInServer broken([](const StandInRequest&) { return StandInReply{503, "down", "text/plain"}; });
    BnrRatesPage unreachable("http://127.0.0.1:" + std::to_string(unused_loopback_port()) + "/");
    BnrRatesPage with_comma(comma.url() + "/"), failing(broken.url() + "/"), good(fine.url() + "/");
    EXPECT_TRUE(fetch_bnr_rates(unreachable).empty());
    EXPECT_TRUE(fetch_bnr_rates(with_comma).empty());
    EXPECT_TRUE(fetch_bnr_rates(failing).empty());
    EXPECT_EQ(as_text(fetch_bnr_rates(good)), (std::map<std::string, std::string>{{"EUR", "4.97"}}));
}
