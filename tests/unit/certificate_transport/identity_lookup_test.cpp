/*
 * Tests Pkcs11CertificateProvider against a SoftHSM2 token that holds several identity
 * certificates issued by one intermediate. It checks the listed labels and expiry dates, lookup by
 * exact or folded label with a log line naming the kind of match, and which identity wins when two
 * labels match. It also checks the CertificateNotFoundError messages for no match, for an empty
 * token and for a module that does not load. The fixture's token is built once per suite, so every
 * test sees the same objects.
 */
#include <gtest/gtest.h>

#include <regex>

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"
#include "domain/models/certificates/http_errors.h"
#include "support/softhsm_token.h"

using namespace quorvel;
using quorvel::testing::SoftHsmToken;

namespace {

Pkcs11CertificateProvider provider_for(const SoftHsmToken& token, bool with_pin = true) {
    // Points the process at this token's configuration before the provider loads the module.
    token.use_in_this_process();
    // The PIN is optional; with_pin false builds the provider without one.
    Pkcs11CertificateProvider::Options options{SoftHsmToken::kModule, std::nullopt};
    if (with_pin) options.pin = SoftHsmToken::kPin;
    return Pkcs11CertificateProvider(options);
}

std::vector<std::string> labels(const std::vector<CertificateIdentityInfo>& identities) {
    std::vector<std::string> out;
    for (const auto& identity : identities) out.push_back(identity.label);
    return out;
}

// Four identities on one token, as a user with several companies might have them.
class IdentityLookup : public ::testing::Test {
protected:
    // Built once and shared by every test in the suite; TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        token = new SoftHsmToken({.subjects = {"/CN=Company Key/O=Firma SRL", "/CN=Firma Exemplu SRL",
                                               "/O=Fara Nume SRL/C=RO", "/CN=Exemplu Rezerva"}});
    }
    static void TearDownTestSuite() {
        delete token;
        token = nullptr;
    }
    static SoftHsmToken* token;
};
SoftHsmToken* IdentityLookup::token = nullptr;

}  // namespace

TEST_F(IdentityLookup, ListsEveryIdentityWithItsExpiryButNotTheIntermediate) {
    auto provider = provider_for(*token);
    const auto identities = provider.list_identities();
    auto found = labels(identities);
    // Sorted because the token's own order is not fixed between loads.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"C=RO,O=Fara Nume SRL", "Company Key", "Exemplu Rezerva",
                                               "Firma Exemplu SRL"}))
        << "a subject without a common name is summarised whole, RFC 4514 style";
    for (const auto& identity : identities) {
        EXPECT_TRUE(std::regex_match(identity.expires_at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+00:00)")))
            << identity.expires_at;
        // Each identity names the intermediate as its issuer, while the intermediate itself is not
        // listed.
        EXPECT_EQ(identity.issuer, std::optional<std::string>(SoftHsmToken::kIntermediateName));
    }
}

TEST_F(IdentityLookup, FindsByExactOrFoldedLabel) {
    const struct {
        std::string label;
        std::string summary;
        std::string how;
    } cases[] = {
        {"Company Key", "Company Key", "exact"},
        {"Company", "Company Key", "exact"},
        {"COMPANY-KEY", "Company Key", "fuzzy"},
        {"company", "Company Key", "fuzzy"},
        {"fara-nume", "C=RO,O=Fara Nume SRL", "fuzzy"},
        {"O=Fara Nume", "C=RO,O=Fara Nume SRL", "exact"},
    };
    // One provider serves all cases; stderr is captured around each lookup to check the kind of
    // match it reports.
    auto provider = provider_for(*token);
    // A substring of the label is an exact match, as 'Company' shows, while case and hyphens are
    // folded only in the fuzzy step, as 'COMPANY-KEY' shows.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const auto identity = provider.find_identity_by_label(c.label);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(identity->subject_summary(), c.summary) << c.label;
        EXPECT_NE(log.find("✓ Found identity (" + c.how + " match): " + c.summary), std::string::npos)
            << c.label << "\n" << log;
    }
}

// SoftHSM2 orders a token's objects anew at every load of the module; holding an identity keeps
// the module, and so the order, for the whole test.
TEST_F(IdentityLookup, TwoMatchesGiveTheFirstTheTokenLists) {
    auto provider = provider_for(*token);
    // Held so that the module stays loaded and the listing below has the order the lookup sees.
    const auto keep_loaded = provider.find_identity_by_label("Company Key");
    const auto listed = labels(provider.list_identities());
    std::string first;
    for (const auto& label : listed)
        if (first.empty() && label.find("Exemplu") != std::string::npos) first = label;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(provider.find_identity_by_label("Exemplu")->subject_summary(), first);
}

TEST_F(IdentityLookup, NoMatchListsTheAvailableCertificates) {
    auto provider = provider_for(*token);
    const auto keep_loaded = provider.find_identity_by_label("Company Key");
    std::string expected = "No identity found with label containing: 'Alta Firma'\nAvailable certificates:";
    // The message lists every label in the token's order, each on its own indented line.
    for (const auto& label : labels(provider.list_identities())) expected += "\n  - " + label;
    try {
        provider.find_identity_by_label("Alta Firma");
        FAIL() << "found an identity";
    } catch (const CertificateNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
}

TEST(IdentityLookupWithoutIdentities, EmptyTokenHasNone) {
    SoftHsmToken token({.subjects = {}, .store_intermediate = true});
    auto provider = provider_for(token);
    // Only a CA certificate is on the token, so the listing is empty.
    EXPECT_TRUE(provider.list_identities().empty()) << "a CA certificate alone is nobody's identity";
    try {
        provider.find_identity_by_label("Company");
        FAIL() << "found an identity";
    } catch (const CertificateNotFoundError& e) {
        // An empty token gives a different message from a failed match.
        EXPECT_EQ(std::string(e.what()), "No identities found in keychain");
    }
}

TEST(IdentityLookupWithoutIdentities, ModuleThatDoesNotLoadFailsTheListing) {
    Pkcs11CertificateProvider provider({"/nonexistent/libpkcs11.so", std::nullopt});
    // Both the lookup and the listing must fail with the same message prefix when the module path
    // does not load.
    for (auto attempt : {0, 1}) {
        try {
            if (attempt == 0) provider.find_identity_by_label("Company");
            else provider.list_identities();
            FAIL() << "listed identities";
        } catch (const CertificateNotFoundError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Failed to query keychain for identities: ", 0), 0u) << e.what();
        }
    }
}
