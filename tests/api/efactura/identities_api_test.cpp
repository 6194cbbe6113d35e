/*
 * Checks the endpoint that lists a PKCS#11 token's certificates as signing identities.
 * SoftHsmToken builds a token, and env() gives the server the settings that reach it. A module
 * path that cannot be loaded gives a 500 with the reason.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/softhsm_token.h"
#include "support/test_server.h"

using namespace quorvel::testing;

TEST(EfacturaIdentities, ListsTheTokensCertificatesForThePicker) {
    // The CN of the subject becomes the identity's label.
    SoftHsmToken token({.subjects = {"/CN=Company Key/O=Firma SRL"}});
    TestServer server{TestServer::Options{.env = token.env()}};
    auto res = server.get("/api/efactura/identities");
    ASSERT_EQ(res.status, 200) << res.body;
    const json identities = res.json_body()["identities"];
    ASSERT_EQ(identities.size(), 1u) << res.body << "\nthe intermediate on the token is nobody's identity";
    EXPECT_EQ(identities[0]["label"], "Company Key");
    // expires_at is a UTC timestamp written with an explicit +00:00 offset.
    EXPECT_TRUE(std::regex_match(identities[0]["expires_at"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+00:00)")))
        << identities[0];

    // env(false) leaves the PIN out, yet the answer is identical.
    TestServer without_pin{TestServer::Options{.env = token.env(false)}};
    EXPECT_EQ(without_pin.get("/api/efactura/identities").json_body(), res.json_body())
        << "certificates are public objects: listing needs no PIN";
    EXPECT_EQ(server.output().find(SoftHsmToken::kPin), std::string::npos) << server.output();
}

TEST(EfacturaIdentities, TokenThatCannotBeReadAnswers500WithTheReason) {
    TestServer server{TestServer::Options{.env = {{"QUORVEL_PKCS11_MODULE", "/nonexistent/libpkcs11.so"}}}};
    auto res = server.get("/api/efactura/identities");
    EXPECT_EQ(res.status, 500);
    const std::string detail = res.json_body()["detail"];
    EXPECT_EQ(detail, "Failed to query keychain for identities: cannot load PKCS#11 module /nonexistent/libpkcs11.so");
}
