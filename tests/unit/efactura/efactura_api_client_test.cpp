/*
 * Drives the direct e-Factura client through a scripted transport that plays back responses or
 * failures in order and records each request. It also records the wait the client asks for between
 * attempts, instead of sleeping. The list is tried up to five times with waits doubling from 1000
 * ms, and a 4xx is retried too. A download gives up sooner, and returns nothing rather than
 * throwing.
 */
#include <gtest/gtest.h>

#include <deque>
#include <variant>

#include "adapters/efactura/efactura_api_client.h"

using namespace quorvel;

namespace {

const std::string kList = R"({"mesaje": [{"data_creare": "202509231832", "cif": "12345678", "id_solicitare": "5001",
  "detalii": "cif_emitent=87654321 pentru cif_beneficiar=12345678", "tip": "FACTURA PRIMITA", "id": "3001"}],
  "serial": "s1", "cui": "12345678", "titlu": "Lista Mesaje"})";

// The certificate transport as the client sees it: answers or failures in the order given, and
// every request kept. (The transport itself is tested against a real token elsewhere.)
class ScriptedTransport : public IAuthenticatedHTTPClient {
public:
    using Step = std::variant<HTTPResponse, HTTPRequestError>;
    // Consumed from the front, one step per request.
    std::deque<Step> steps;
    struct Sent {
        std::string url;
        HTTPHeaders headers;
    };
    // Each request is recorded before its step is played, so failed attempts appear here too.
    std::vector<Sent> sent;

protected:
    // The method, body and timeout are ignored; only URL and headers matter to these tests.
    HTTPResponse perform(const std::string& url, const std::string&, const HTTPHeaders& headers,
                         const std::optional<std::string>&, std::chrono::milliseconds) override {
        sent.push_back({url, headers});
        Step step = steps.front();
        steps.pop_front();
        if (auto* failure = std::get_if<HTTPRequestError>(&step)) throw *failure;
        return std::get<HTTPResponse>(step);
    }
};

// text gives a JSON response with a string body; bytes gives a zip response with a byte body, as a
// download returns.
HTTPResponse text(int status, const std::string& body) { return {status, {{"Content-Type", "application/json"}}, body}; }
HTTPResponse bytes(int status, const std::string& body) {
    return {status, {{"Content-Type", "application/zip"}}, HTTPBytes(body.begin(), body.end())};
}

class DirectEFactura : public ::testing::Test {
protected:
    EFacturaAPIClient client() {
        // The wait callback records milliseconds instead of sleeping, so retries run instantly and
        // their delays can be checked.
        return {transport, "12345678", "prod", "https://anaf.example/", 1.0,
                [this](std::chrono::milliseconds d) { waits.push_back(d.count()); }};
    }
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::vector<long long> waits;
};

}  // namespace

TEST_F(DirectEFactura, TheListIsTriedUpToFiveTimesWithGrowingWaits) {
    transport->steps = {text(500, "busy"), text(500, "busy"), HTTPRequestError("Request timed out"),
                        text(200, kList)};
    const auto messages = client().fetch_messages(7);
    ASSERT_EQ(messages.size(), 1u);
    // Three failures before success give three waits, each twice the last. The URL joins the base,
    // the environment, the service path, and "zile" then "cif".
    EXPECT_EQ(waits, (std::vector<long long>{1000, 2000, 4000}));
    EXPECT_EQ(transport->sent.back().url, "https://anaf.example/prod/FCTEL/rest/listaMesajeFactura?zile=7&cif=12345678");

    waits.clear();
    // Five refusals use up every attempt: there are four waits between them, and the last error is
    // thrown with its status.
    transport->steps = {text(400, "a"), text(400, "b"), text(400, "c"), text(400, "d"), text(400, "Cif invalid")};
    try {
        client().fetch_messages();
        FAIL() << "five refusals must fail";
    } catch (const HTTPRequestError& e) {
        EXPECT_STREQ(e.what(), "ANAF API returned error: Cif invalid") << "the last failure, unchanged";
        EXPECT_EQ(e.status_code(), 400);
    }
    EXPECT_EQ(waits, (std::vector<long long>{1000, 2000, 4000, 8000})) << "a 4xx is tried again too";
}

TEST_F(DirectEFactura, AnUnreadableListFailsWithoutAStatus) {
    // A 200 whose body has only "eroare" cannot be read as a list; one such answer is queued for
    // each of up to five attempts. The error carries no status because the HTTP call itself
    // succeeded.
    for (int i = 0; i < 5; ++i) transport->steps.push_back(text(200, R"({"eroare": "Nu exista mesaje"})"));
    try {
        client().fetch_messages();
        FAIL();
    } catch (const HTTPRequestError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to process ANAF API response: ", 0), 0u) << e.what();
        EXPECT_FALSE(e.status_code());
    }
}

TEST_F(DirectEFactura, ADownloadIsAZipOrNothing) {
    const std::string zip = std::string("PK\x03\x04", 4) + "archive";
    struct Case {
        std::vector<ScriptedTransport::Step> steps;
        std::optional<std::string> result;
        std::vector<long long> waits;
    };
    // A download is tried at most three times: two transport failures then a zip succeed, and
    // three failures give nothing after two waits. A 404 or an HTML page ends the download at once
    // with no retry.
    const Case cases[] = {
        {{bytes(200, zip)}, zip, {}},
        {{HTTPRequestError("Request failed: reset"), HTTPRequestError("Request timed out"), bytes(200, zip)}, zip,
         {1000, 2000}},
        {{HTTPRequestError("x"), HTTPRequestError("y"), HTTPRequestError("z")}, std::nullopt, {1000, 2000}},
        {{text(404, R"({"eroare": "nu exista"})")}, std::nullopt, {}},
        {{HTTPResponse{200, {{"Content-Type", "text/html"}}, std::string("<html>login</html>")}}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        waits.clear();
        // assign replaces any steps left over from the previous case.
        transport->steps.assign(c.steps.begin(), c.steps.end());
        EXPECT_EQ(client().download_message("3001"), c.result);
        EXPECT_EQ(waits, c.waits);
        const auto& sent = transport->sent.back();
        EXPECT_EQ(sent.url, "https://anaf.example/prod/FCTEL/rest/descarcare?id=3001");
        // Every download request carries these encoding and browser-style Accept headers.
        EXPECT_EQ(sent.headers.at("accept-encoding"), "gzip, deflate, br, zstd");
        EXPECT_EQ(sent.headers.at("Accept").rfind("text/html,application/xhtml+xml", 0), 0u);
    }
}
