/*
 * Tests PDF signing with a SoftHSM token: create_signer over a Pkcs11CertificateProvider yields a
 * TokenSigner that makes raw signatures and reports its certificate, and PDFSigner uses that
 * signer and a stamp image to sign sample PDFs. The token is created once per suite and freed
 * after it; each test calls signer(), which makes the token usable in the process before the
 * provider opens it. Signed files are checked with OpenSSL, pdfsig and qpdf, and SignatureBox's
 * rounding is tested on its own.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <regex>

#include "adapters/certificate_transport/pkcs11_certificate_provider.h"
#include "adapters/pdf_signing/pdf_signer.h"
#include "adapters/pdf_signing/token_signer.h"
#include "application/errors/errors.h"
#include "common/runtime.h"
#include "domain/models/certificates/http_errors.h"
#include "support/files.h"
#include "support/sample_pdf.h"
#include "support/softhsm_token.h"
#include "support/temp_dir.h"

using namespace quorvel;
using quorvel::testing::SoftHsmToken;
using quorvel::testing::write_sample_pdf;
namespace fs = std::filesystem;

namespace {

// Only the test that validates whole signed files needs these two tools.
bool have_checkers() { return std::system("command -v pdfsig >/dev/null 2>&1 && command -v qpdf >/dev/null 2>&1") == 0; }

// One token for the suite: an identity issued through an intermediate that sits on the token too.
class PdfSigning : public ::testing::Test {
protected:
    // A single identity on the token; the raw static pointer is created before the suite's first
    // test and deleted after its last.
    static void SetUpTestSuite() { token = new SoftHsmToken({.subjects = {"/CN=Ana Popescu/O=Firma SRL"}}); }
    static void TearDownTestSuite() {
        delete token;
        token = nullptr;
    }
    // use_in_this_process must run before the provider opens the module. The provider is kept in
    // the fixture so it stays alive while the returned signer uses it, and the default label
    // matches the token's common name.
    std::unique_ptr<TokenSigner> signer(const std::string& label = "Ana Popescu") {
        token->use_in_this_process();
        provider = std::make_unique<Pkcs11CertificateProvider>(
            Pkcs11CertificateProvider::Options{SoftHsmToken::kModule, SoftHsmToken::kPin});
        return create_signer(*provider, label);
    }
    // The stamp image comes from the runtime resource folder.
    static fs::path stamp() { return runtime().resource_dir / "assets/stamp.png"; }

    static SoftHsmToken* token;
    std::unique_ptr<Pkcs11CertificateProvider> provider;
    quorvel::testing::TempDir dir;
};
SoftHsmToken* PdfSigning::token = nullptr;

}  // namespace

TEST(SignatureBox, CornersAreRoundedToWholePoints) {
    // from(x, y, width, height) gives the corners (x, y, x+width, y+height), each rounded: 50.2 +
    // 200.4 = 250.6 becomes 251 and 50.2 becomes 50.
    EXPECT_EQ(SignatureBox::from(50, 50, 200, 100), (SignatureBox{50, 50, 250, 150}));
    EXPECT_EQ(SignatureBox::from(50.2, 50, 200.4, 100), (SignatureBox{50, 50, 251, 150}));
    // A default request carries the box from (50, 50) with size 200 by 100.
    EXPECT_EQ(PdfSignatureRequest{}.box, (SignatureBox{50, 50, 250, 150})) << "the default box";
}

TEST_F(PdfSigning, SignRawMakesPkcs1SignaturesTheCertificateVerifies) {
    auto s = signer();
    EVP_PKEY* public_key = X509_get0_pubkey(s->certificate());
    // Digest names are matched without regard to case, since "SHA384" is accepted.
    for (const auto& [name, md] : {std::pair{"sha256", EVP_sha256()}, {"SHA384", EVP_sha384()}, {"sha512", EVP_sha512()}}) {
        const std::string data = "signed attributes";
        const std::string signature = s->sign_raw(data, name);
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_PKEY_CTX* pctx = nullptr;
        ASSERT_EQ(EVP_DigestVerifyInit(ctx.get(), &pctx, md, nullptr, public_key), 1);
        // The padding is set to PKCS#1 v1.5 explicitly, the scheme the signatures are expected to
        // use.
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING);
        EXPECT_EQ(EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                   reinterpret_cast<const unsigned char*>(data.data()), data.size()),
                  1)
            << name;
    }
    // With the third argument true, sign_raw returns a fixed string of 256 '0' characters, as
    // checked here.
    EXPECT_EQ(s->sign_raw("x", "sha256", true), std::string(256, '0')) << "a dry run";
    try {
        s->sign_raw("x", "md5");
        FAIL() << "md5 accepted";
    } catch (const SigningError& e) {
        // An unsupported digest raises SigningError with this exact message.
        EXPECT_STREQ(e.what(), "Unsupported digest algorithm: md5");
    }
}

TEST_F(PdfSigning, CertificateInfoReadsTheTokensCertificate) {
    auto info = signer()->get_certificate_info();
    ASSERT_TRUE(info);
    // The subject's name parts are joined with newlines, and the issuer is the intermediate held
    // on the token.
    EXPECT_EQ(info->subject, "CN=Ana Popescu\nO=Firma SRL");
    EXPECT_EQ(info->issuer, std::string("CN=") + SoftHsmToken::kIntermediateName);
    EXPECT_TRUE(std::regex_match(info->serial_number, std::regex(R"(\d+)"))) << info->serial_number;
    EXPECT_LT(info->not_valid_before, info->not_valid_after);
}

TEST_F(PdfSigning, EmptyOrUnknownLabelsAreRefused) {
    // An empty label is rejected as an invalid value before any search; an unknown one raises
    // CertificateNotFoundError, whose message quotes the label.
    EXPECT_THROW(signer(""), InvalidValueError);
    try {
        signer("Nobody");
        FAIL() << "an unknown label found an identity";
    } catch (const CertificateNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("No identity found with label containing: 'Nobody'"), std::string::npos);
    }
}

// The signed file keeps the input's bytes, and poppler and qpdf both find it sound: one valid
// signature covering the whole file, with the chain inside.
TEST_F(PdfSigning, SignedFilesAreValidWhollySignedIncrementalUpdates) {
    if (!have_checkers()) GTEST_SKIP() << "pdfsig or qpdf missing";
    write_sample_pdf(dir.path() / "plain.pdf", 2);
    // qpdf rewrites the sample with object streams, giving the signer a second kind of input file.
    ASSERT_EQ(std::system(("qpdf --object-streams=generate " + (dir.path() / "plain.pdf").string() + " " +
                           (dir.path() / "streams.pdf").string())
                              .c_str()),
              0);
    struct Case {
        std::string input;
        PdfSignatureRequest request;
    };
    // page_number counts from 0, as the pageposfrom1 check below adds one, so 1 is the second
    // page.
    PdfSignatureRequest second_page{.field_name = "Semnatura", .signer_name = "Ana Popescu",
                                    .reason = "Aprobare factură", .box = SignatureBox::from(300, 600, 180, 60),
                                    .page_number = 1};
    const Case cases[] = {{"plain.pdf", {}}, {"streams.pdf", {}}, {"plain.pdf", second_page}};

    auto s = signer();
    PDFSigner pdf(*s, stamp());
    int n = 0;
    for (const auto& c : cases) {
        const fs::path in = dir.path() / c.input;
        // ASSERT inside the loop stops at the first case that fails.
        const fs::path out = dir.path() / "out" / ("signed" + std::to_string(n++) + ".pdf");
        ASSERT_TRUE(pdf.sign_pdf(in, out, c.request)) << c.input;

        const std::string original = quorvel::testing::read_file(in);
        const std::string signed_pdf = quorvel::testing::read_file(out);
        ASSERT_GT(signed_pdf.size(), original.size());
        // The signature is appended as an incremental update, so the original bytes stay unchanged
        // at the start of the file.
        EXPECT_EQ(signed_pdf.compare(0, original.size(), original), 0) << "the input's bytes come first";

        const std::string report = quorvel::testing::command_output("pdfsig " + out.string() + " 2>&1");
        EXPECT_NE(report.find("Signature Validation: Signature is Valid."), std::string::npos) << report;
        // "Total document signed" means the signature's byte range covers the whole file.
        EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
        EXPECT_NE(report.find("Signer Certificate Common Name: Ana Popescu"), std::string::npos) << report;
        EXPECT_NE(report.find("Signature Type: adbe.pkcs7.detached"), std::string::npos) << report;
        // Echoing $? captures qpdf's exit status in the output.
        const std::string check = quorvel::testing::command_output("qpdf --check " + out.string() + " 2>&1; echo rc=$?");
        EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
        EXPECT_NE(check.find("rc=0"), std::string::npos) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;

        // The field sits on its page with the box and the names asked for.
        const std::string json = quorvel::testing::command_output("qpdf --json --json-key=acroform " + out.string());
        EXPECT_NE(json.find("\"fullname\": \"" + c.request.field_name + "\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"pageposfrom1\": " + std::to_string(c.request.page_number + 1)), std::string::npos) << json;
    }

    // The certificates inside the signature: the signer's and the intermediate the token holds.
    const std::string dump = quorvel::testing::command_output("pdfsig -dump " + (dir.path() / "out/signed0.pdf").string() +
                                                              " >/dev/null 2>&1; openssl pkcs7 -inform DER -in " +
                                                              (fs::current_path() / "signed0.pdf.sig0").string() +
                                                              " -print_certs -noout 2>&1; rm -f signed0.pdf.sig0");
    // pdfsig -dump writes signed0.pdf.sig0 into the current folder, openssl reads it as DER PKCS#7
    // and prints its certificates, and the file is then removed.
    EXPECT_NE(dump.find("Ana Popescu"), std::string::npos) << dump;
    EXPECT_NE(dump.find(SoftHsmToken::kIntermediateName), std::string::npos) << dump;
}

// Romanian letters in the stamp need a font that holds them: it travels inside the file.
TEST_F(PdfSigning, StampTextIsDrawnInAnEmbeddedFont) {
    write_sample_pdf(dir.path() / "plain.pdf", 1);
    auto s = signer();
    PDFSigner pdf(*s, stamp());
    // The signer name holds Romanian letters, so the stamp font must contain them.
    const PdfSignatureRequest request{.signer_name = "Ștefan Țurcanu", .reason = "Aprobare"};
    ASSERT_TRUE(pdf.sign_pdf(dir.path() / "plain.pdf", dir.path() / "signed.pdf", request));
    // Everything past the original's length is what signing added.
    const std::string added = quorvel::testing::read_file(dir.path() / "signed.pdf")
                                  .substr(quorvel::testing::read_file(dir.path() / "plain.pdf").size());
    // /FontFile2 is the PDF key under which an embedded TrueType font program is stored.
    EXPECT_NE(added.find("/FontFile2"), std::string::npos) << "the font program is embedded";
    EXPECT_NE(added.find("IBMPlexSans-Regular"), std::string::npos);
}

TEST_F(PdfSigning, FailuresAnswerFalse) {
    auto s = signer();
    PDFSigner pdf(*s, stamp());
    write_sample_pdf(dir.path() / "one.pdf", 1);
    std::ofstream(dir.path() / "broken.pdf") << "not a pdf at all";
    PdfSignatureRequest third_page;
    third_page.page_number = 2;
    // A missing file, a file that is not a PDF, and page index 2 on a one-page document all make
    // sign_pdf return false rather than throw.
    EXPECT_FALSE(pdf.sign_pdf(dir.path() / "missing.pdf", dir.path() / "o1.pdf", {}));
    EXPECT_FALSE(pdf.sign_pdf(dir.path() / "broken.pdf", dir.path() / "o2.pdf", {}));
    EXPECT_FALSE(pdf.sign_pdf(dir.path() / "one.pdf", dir.path() / "o3.pdf", third_page));
}
