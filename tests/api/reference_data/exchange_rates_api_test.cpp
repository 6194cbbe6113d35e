/*
 * Runs the program with QUORVEL_EXCHANGE_RATES_URL pointed at a local StandInServer, whose page
 * text each test sets through serve(), and checks how the exchange rates route reads rates from
 * that page. The test thread writes the page and the server's handler reads it, so both sides take
 * mutex_. Tests cover parsing of the panel and its lines, a page without the expected panel, a
 * rate that does not read as a number, and a page that cannot be reached.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "support/stand_in_server.h"
#include "support/test_server.h"

using namespace quorvel::testing;

namespace {

// Wraps the given rate lines in the heading and body divs the program reads; the spaces around the
// heading text are part of what it must accept.
std::string rates_page(const std::string& panel_lines) {
    return "<html><body><div class=\"panel panel-default\">\n"
           "  <div class=\"panel-heading\"> Curs Bnr Azi </div>\n"
           "  <div class=\"panel-body text-center\">" + panel_lines + "</div>\n"
           "</div></body></html>";
}

// The rates page on loopback, serving whatever the test sets.
class ExchangeRates : public ::testing::Test {
protected:
    void serve(std::string page) {
        std::lock_guard lock(mutex_);
        page_ = std::move(page);
    }

    std::mutex mutex_;
    std::string page_;
    // Declared after mutex_ and page_, so both exist before the handler can run; the handler
    // copies page_ into the reply under the lock.
    StandInServer page_server{[this](const StandInRequest&) {
        std::lock_guard lock(mutex_);
        return StandInReply{200, page_, "text/html; charset=utf-8"};
    }};
    TestServer server{TestServer::Options{.env = {{"QUORVEL_EXCHANGE_RATES_URL", page_server.url() + "/curs"}}}};
};

}  // namespace

TEST_F(ExchangeRates, AnswersThePanelsRatesAsRonPerUnit) {
    // Five lines: XAUG is answered as XAU, 100 HUF is left out, and the second EUR line replaces
    // the first, so three rates remain.
    serve(rates_page("1 EUR = 4.9735 Lei<br>1 USD = 4.5512 Lei<br>1 XAUG = 500.1 Lei<br>"
                     "100 HUF = 1.2 Lei<br>1 EUR = 4.9740 Lei"));
    for (const std::string query : {"", "?currency=EUR"}) {
        auto res = server.get("/api/exchange_rates" + query);
        ASSERT_EQ(res.status, 200) << res.body;
        EXPECT_EQ(res.json_body(), (json{{"exchange_rates", {{"EUR", 4.974}, {"USD", 4.5512}, {"XAU", 500.1}}}}))
            << "the currency asked for changes nothing; a later EUR wins";
    }
    const auto requests = page_server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/curs") << "the page's address is taken whole from the setting";
}

TEST_F(ExchangeRates, PageWithoutThePanelAnswersNoRates) {
    // The heading text differs from the one rates_page uses, so no panel is found and the answer
    // is an empty map rather than an error.
    serve("<html><div class=\"panel-heading\">Curs Euro</div><div class=\"panel-body\">1 EUR = 4.97 Lei</div></html>");
    auto res = server.get("/api/exchange_rates");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.body, R"({"exchange_rates":{}})");
}

TEST_F(ExchangeRates, RateWithACommaAnswers500) {
    serve(rates_page("1 EUR = 4,9735 Lei"));
    auto res = server.get("/api/exchange_rates");
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body(), (json{{"detail", "Rate of EUR does not read as a number: '4,9735'"}}));
}

TEST(ExchangeRatesOutage, UnreachablePageAnswers500WithTheReason) {
    // A port with no listener. The detail must start with the whole URL and the fetch-failure
    // wording; the reason after them varies, and rfind at position 0 checks only that prefix.
    const std::string url = "http://127.0.0.1:" + std::to_string(unused_loopback_port()) + "/curs";
    TestServer server{TestServer::Options{.env = {{"QUORVEL_EXCHANGE_RATES_URL", url}}}};
    auto res = server.get("/api/exchange_rates");
    EXPECT_EQ(res.status, 500);
    const std::string detail = res.json_body()["detail"];
    EXPECT_EQ(detail.rfind("Exchange rate page " + url + " could not be fetched: ", 0), 0u) << detail;
}
