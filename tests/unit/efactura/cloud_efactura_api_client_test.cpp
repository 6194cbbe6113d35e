/*
 * Runs CloudEFacturaAPIClient against a local HTTP server whose reply each test sets. It checks
 * the path, query values and bearer token of the list request, and how errors map to
 * HTTPRequestError with or without a status. It also checks that a download follows a redirect and
 * returns bytes only for a zip answer. The fixture forwards every request to the current `answer`,
 * so `answer` must be set before the client is called.
 */
#include <gtest/gtest.h>

#include "adapters/efactura/cloud_efactura_api_client.h"
#include "domain/models/certificates/http_errors.h"
#include "support/stand_in_server.h"

using namespace quorvel;
using quorvel::testing::StandInReply;
using quorvel::testing::StandInRequest;
using quorvel::testing::StandInServer;

namespace {

// The seller expected below is 87654321, taken from "detalii", while the entry's "cif" is
// 12345678; the record's seller does not come from "cif".
const std::string kList = R"({"mesaje": [{"data_creare": "202509231832", "cif": "12345678", "id_solicitare": "5001",
  "detalii": "Factura cu id_incarcare=5001 emisa de cif_emitent=87654321 pentru cif_beneficiar=12345678",
  "tip": "FACTURA PRIMITA", "id": "3001"}], "serial": "s1", "cui": "12345678", "titlu": "Lista Mesaje"})";

// The cloud's e-Factura endpoints; each test sets what they answer.
class CloudEFactura : public ::testing::Test {
protected:
    // A new client per call, with a fixed token and fiscal code, aimed at this test's server.
    CloudEFacturaAPIClient client() { return {"id-token-1", "12345678", cloud::QuorvelCloudClient(server.url())}; }

    std::function<StandInReply(const StandInRequest&)> answer;
    // The lambda reads `answer` at request time, so a test may replace it between calls without
    // restarting the server.
    StandInServer server{[this](const StandInRequest& r) { return answer(r); }};
};

}  // namespace

TEST_F(CloudEFactura, FetchesTheListWithTheUsersToken) {
    answer = [](const StandInRequest&) { return StandInReply{200, kList}; };
    const auto messages = client().fetch_messages(12);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message_id, "3001");
    EXPECT_EQ(messages[0].seller_fiscal_code, "87654321");
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.path, "/efactura/messages");
    EXPECT_EQ(sent.values("cif"), std::vector<std::string>{"12345678"});
    // The day count passed to fetch_messages goes out as the "days" query value.
    EXPECT_EQ(sent.values("days"), std::vector<std::string>{"12"});
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer id-token-1");
}

TEST_F(CloudEFactura, AFetchThatGetsNoListFails) {
    struct Case {
        StandInReply reply;
        std::string message;
        std::optional<int> status;
    };
    // Non-2xx replies keep their body in the message and their status; a 200 whose body is not
    // JSON or not a valid list gets "Failed to process..." and no status. The "not json" case
    // checks only the prefix, since the parser's own text follows.
    const Case cases[] = {
        {{401, R"({"detail": "expired"})"}, R"(Cloud API returned error: {"detail": "expired"})", 401},
        {{502, "bad gateway", "text/plain"}, "Cloud API returned error: bad gateway", 502},
        {{200, "not json"}, "Failed to process cloud API response: ", std::nullopt},
        {{200, R"({"mesaje": []})"}, "Failed to process cloud API response: missing key 'serial' in the message list",
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Captures `c` by reference; it stays valid because the client is called within the same
        // iteration.
        answer = [&](const StandInRequest&) { return c.reply; };
        try {
            client().fetch_messages();
            ADD_FAILURE() << "no failure for " << c.reply.body;
        } catch (const HTTPRequestError& e) {
            // rfind(prefix, 0) == 0 is a starts-with test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            EXPECT_EQ(e.status_code(), c.status);
        }
    }
}

TEST_F(CloudEFactura, ADownloadIsAZipOrNothing) {
    struct Case {
        StandInReply reply;
        std::optional<std::string> bytes;
    };
    const std::string zip = std::string("PK\x03\x04", 4) + "rest of the archive";
    // Only a 200 with a zip body returns bytes; an error status, or a 200 page that is HTML,
    // returns nothing rather than throwing.
    const Case cases[] = {
        {{200, zip, "application/zip"}, zip},
        {{404, R"({"detail": "Not Found"})"}, std::nullopt},
        {{500, "boom", "text/plain"}, std::nullopt},
        {{200, "<html>login</html>", "text/html"}, std::nullopt},
    };
    for (const auto& c : cases) {
        answer = [&](const StandInRequest& r) {
            // The cloud answers with a redirect to the stored file, which is followed.
            if (r.path == "/efactura/messages/3001/download")
                return StandInReply{302, "", "text/plain", {{"Location", "/files/3001.zip"}}};
            return c.reply;
        };
        EXPECT_EQ(client().download_message("3001"), c.bytes) << c.reply.body;
        const auto sent = server.requests();
        // requests() accumulates across cases, so the entries are taken from the end: the one
        // before last is the download call carrying "cif", and the last is the redirected fetch of
        // the file.
        EXPECT_EQ(sent[sent.size() - 2].values("cif"), std::vector<std::string>{"12345678"});
        EXPECT_EQ(sent.back().path, "/files/3001.zip");
    }
}
