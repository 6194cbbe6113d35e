/*
 * Tests Pkcs11HttpClient end to end: it connects with the SoftHSM2 token's key to a
 * TlsStandInServer that accepts only client certificates from the test root. Each fixture owns a
 * server whose handler returns reply_, read under mutex_ and set by answer(). When hold_ is set,
 * the handler blocks in hold_until_stopped() so that a test can force a timeout. The tests check
 * the request the server saw, how status and content type shape the response body, and timeout and
 * verification failures. They also check PIN handling, and that no PIN appears in output or in
 * error text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"
#include "adapters/certificate_transport/pkcs11_http_client.h"
#include "support/softhsm_token.h"
#include "support/tls_stand_in_server.h"

using namespace quorvel;
using quorvel::testing::SoftHsmToken;
using quorvel::testing::TlsStandInRequest;
using quorvel::testing::TlsStandInServer;

namespace {

// One identity on a token beside its intermediate, and an ANAF stand-in that accepts only
// clients of the test CA and answers whatever the test sets.
class Pkcs11HttpClientTest : public ::testing::Test {
protected:
    // The token is shared by the suite; SetUp points each test's process at it again.
    static void SetUpTestSuite() { token = new SoftHsmToken({.subjects = {"/CN=Company Key/O=Firma SRL/C=RO"}}); }
    static void TearDownTestSuite() {
        delete token;
        token = nullptr;
    }

    void SetUp() override { token->use_in_this_process(); }

    void answer(TlsStandInServer::Reply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

    // Each call uses a new provider; without a PIN the identity is still found.
    std::shared_ptr<ICertificateIdentity> identity(bool with_pin = true) {
        Pkcs11CertificateProvider provider(
            {SoftHsmToken::kModule, with_pin ? std::optional<std::string>(SoftHsmToken::kPin) : std::nullopt});
        return provider.find_identity_by_label("Company Key");
    }

    Pkcs11HttpClient client() { return Pkcs11HttpClient(identity(), {token->server_ca()}); }

    static SoftHsmToken* token;
    std::mutex mutex_;
    TlsStandInServer::Reply reply_;
    std::atomic<bool> hold_{false};
    // Declared after mutex_, reply_ and hold_ so that they exist before the server thread can call
    // the handler; members are destroyed in reverse order, so the server stops before they go.
    TlsStandInServer server{token->server_cert(), token->server_key(), token->client_root_ca(),
                            [this](const TlsStandInRequest&) {
                                // Waits until the fixture's server is destroyed, so the client
                                // gets no answer in time.
                                if (hold_) server.hold_until_stopped();
                                std::lock_guard lock(mutex_);
                                return reply_;
                            }};
};
SoftHsmToken* Pkcs11HttpClientTest::token = nullptr;

}  // namespace

TEST_F(Pkcs11HttpClientTest, PresentsTheTokenIdentityWithItsIntermediate) {
    answer({200, R"({"ok":true})", "application/json", {{"X-Request-Id", "r-1"}}});
    auto http = client();
    const HTTPResponse response = http.request(server.url() + "/prod/FCTEL/rest/upload?standard=UBL", "POST",
                                               {{"Content-Type", "text/plain"}, {"X-Trace", "t-9"}},
                                               std::string("<Invoice/>"));
    EXPECT_EQ(response.status_code, 200);
    ASSERT_TRUE(response.is_text());
    EXPECT_EQ(response.text(), R"({"ok":true})");
    EXPECT_EQ(response.headers.at("x-request-id"), "r-1") << "header names compare without case";

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const TlsStandInRequest& seen = requests[0];
    EXPECT_EQ(seen.http.method, "POST");
    EXPECT_EQ(seen.http.path, "/prod/FCTEL/rest/upload");
    // The query string is parsed apart from the path.
    EXPECT_EQ(seen.http.values("standard"), std::vector<std::string>{"UBL"});
    EXPECT_EQ(seen.http.headers.at("content-type"), "text/plain");
    EXPECT_EQ(seen.http.headers.at("x-trace"), "t-9");
    EXPECT_EQ(seen.http.body, "<Invoice/>");
    // The client certificate's subject in OpenSSL's one-line form.
    EXPECT_EQ(seen.client_subject, "/CN=Company Key/O=Firma SRL/C=RO");
    ASSERT_FALSE(seen.presented_chain.empty());
    // The server-side chain leaves out the client's own certificate, so its first entry is the
    // intermediate the client sent.
    EXPECT_EQ(seen.presented_chain[0], std::string("/CN=") + SoftHsmToken::kIntermediateName);
}

TEST_F(Pkcs11HttpClientTest, EveryStatusIsAnAnswerWithItsBodyKind) {
    const std::string zip("PK\x03\x04\x00\xFF", 6);
    const struct {
        TlsStandInServer::Reply reply;
        int status;
        HTTPBody body;
    } cases[] = {
        {{404, R"({"message":"not found"})", "application/json"}, 404, HTTPText(R"({"message":"not found"})")},
        {{200, zip, "application/zip"}, 200, HTTPBytes(zip.begin(), zip.end())},
        {{200, "", "application/zip"}, 200, HTTPBytes{}},
        {{503, "Busy \xFF", "text/plain; charset=utf-8"}, 503, HTTPText("Busy \xEF\xBF\xBD")},
        {{200, "<header/>", "application/xml"}, 200, HTTPText("<header/>")},
    };
    // One client serves every case in turn; each request is a new connection, since the server
    // closes after each reply.
    auto http = client();
    // 404 and 503 come back as responses rather than errors; the zip replies come back as bytes,
    // and the invalid byte in the text reply becomes U+FFFD.
    for (const auto& c : cases) {
        answer(c.reply);
        const HTTPResponse response = http.get(server.url() + "/prod/FCTEL/rest/descarcare?id=1");
        EXPECT_EQ(response.status_code, c.status) << c.reply.content_type;
        EXPECT_EQ(response.body, c.body) << c.reply.content_type;
    }
    EXPECT_EQ(server.requests().back().http.method, "GET");
    // get sends no body.
    EXPECT_EQ(server.requests().back().http.body, "") << "no data, no body";
}

TEST_F(Pkcs11HttpClientTest, AnswerNotInTimeFails) {
    hold_ = true;
    auto http = client();
    try {
        // The 500 ms limit ends before the handler's hold, which lasts until the fixture tears the
        // server down.
        http.request(server.url() + "/slow", "GET", {}, std::nullopt, std::chrono::milliseconds(500));
        FAIL() << "answered";
    } catch (const HTTPRequestError& e) {
        EXPECT_EQ(std::string(e.what()), "Request timed out");
        EXPECT_FALSE(e.status_code());
        // A timeout carries no status and so counts as retryable.
        EXPECT_TRUE(e.is_retryable());
    }
}

TEST_F(Pkcs11HttpClientTest, ServerThatCannotBeVerifiedFails) {
    answer({200, "{}", "application/json"});
    // With no CA given, the client relies on the system trust store alone.
    Pkcs11HttpClient http(identity(), {std::nullopt});  // the system store alone knows no test CA
    try {
        http.get(server.url() + "/prod");
        FAIL() << "answered";
    } catch (const HTTPRequestError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Request failed: ", 0), 0u) << e.what();
        EXPECT_FALSE(e.status_code());
    }
    // Verification fails before any request is sent, so the server records nothing.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Pkcs11HttpClientTest, KeyWithoutPinCannotBeUsed) {
    auto identity_without_pin = identity(false);
    EXPECT_EQ(identity_without_pin->subject_summary(), "Company Key") << "certificates are found without a PIN";
    try {
        // The PIN is needed when the client is built, so it throws before any connection.
        Pkcs11HttpClient http(identity_without_pin, {token->server_ca()});
        FAIL() << "client built without a PIN";
    } catch (const TokenLoginError& e) {
        EXPECT_EQ(std::string(e.what()), "Token PIN required");
    }
}

TEST_F(Pkcs11HttpClientTest, PinAppearsInNoOutputOrMessage) {
    answer({200, "{}", "application/json"});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    std::string messages;
    try {
        // Before any login: the token then still hides its key.
        Pkcs11CertificateProvider provider({SoftHsmToken::kModule, "Qv-wrong-pin-4410"});
        // The wrong PIN is rejected when the client logs in to the token.
        Pkcs11HttpClient rejected(provider.find_identity_by_label("Company"), {token->server_ca()});
        ADD_FAILURE() << "a wrong PIN was taken";
    } catch (const TokenLoginError& e) {
        messages += e.what();
        EXPECT_EQ(std::string(e.what()), "Token PIN rejected");
    }
    {
        auto http = client();
        // A successful post with the right PIN, so that any output from a good login is captured
        // too.
        http.post(server.url() + "/upload", {{"Content-Type", "application/xml"}}, std::string("<Invoice/>"));
        try {
            Pkcs11CertificateProvider provider({SoftHsmToken::kModule, SoftHsmToken::kPin});
            // A failed lookup gives a message that lists the certificates; it is caught as an
            // HTTPError.
            provider.find_identity_by_label("Alta Firma");
        } catch (const HTTPError& e) {
            messages += e.what();
        }
    }
    const std::string output = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    // Neither PIN may appear in stdout, in stderr or in any collected error message.
    EXPECT_EQ(output.find(SoftHsmToken::kPin), std::string::npos) << output;
    EXPECT_EQ(output.find("Qv-wrong-pin-4410"), std::string::npos) << output;
    for (const char* pin : {SoftHsmToken::kPin, "Qv-wrong-pin-4410"})
        EXPECT_EQ(messages.find(pin), std::string::npos) << messages;
    // Confirms that the not-found message was collected, so the search above covered it.
    EXPECT_NE(messages.find("Available certificates:"), std::string::npos) << messages;
}
