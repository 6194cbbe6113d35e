/*
 * Exercises the signer endpoints against a SoftHSM token that holds one identity. A suite fixture
 * creates the token and starts one shared server. The server's environment comes from the token,
 * plus a 0.3-second lifetime for signed files. The fixture also loads a one-page sample PDF into
 * memory. sign_form builds multipart bodies and sign posts them, and each test checks status
 * codes, JSON bodies, headers and leftover files. The suite covers listing and certificate
 * details, a full sign, download and expiry cycle, refusals, and whether each 200 answer fits the
 * schema the server publishes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "support/files.h"
#include "support/response_shape.h"
#include "support/sample_pdf.h"
#include "support/softhsm_token.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// The boundary separates the parts of every form body and is repeated in the Content-Type header
// sent by sign and by the missing-field request, so all of them must use this one constant.
constexpr const char* kBoundary = "----quorvel-signer-form";

// A signing form: the PDF under its name, then the text fields in order.
std::string sign_form(const std::string& filename, const std::string& pdf,
                      const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    // Text fields become parts in the vector's order, before the file; repeated names are not
    // merged, so each pair becomes its own part.
    for (const auto& [name, value] : fields)
        body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    // The file part is always last, named pdf_file, and carries the caller's filename as given. It
    // ends with the closing boundary and its trailing dashes. With an empty field list the body
    // holds only this part, which is how the missing-field request is built.
    body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"pdf_file\"; filename=\"" +
            filename + "\"\r\nContent-Type: application/pdf\r\n\r\n" + pdf + "\r\n--" + kBoundary + "--\r\n";
    return body;
}

// The result is returned unchecked, so callers can assert on refusals as well as on successful
// signatures.
HttpResult sign(TestServer& server, const std::string& filename, const std::string& pdf,
                const std::vector<std::pair<std::string, std::string>>& fields) {
    return server.request("POST", "/api/signer/sign-pdf", sign_form(filename, pdf, fields),
                          std::string("multipart/form-data; boundary=") + kBoundary);
}

// Returns true only when the shell's command -v exits with 0; the signature validation step is
// skipped, not failed, when the tool is absent.
bool have_pdfsig() { return std::system("command -v pdfsig >/dev/null 2>&1") == 0; }

// One token and one program for the suite; signed files live a moment after their download.
class SignerApi : public ::testing::Test {
protected:
    // Runs once before the suite. The token's env supplies what the server needs to reach it, and
    // the TTL variable keeps the expiry check within its polling loop. The TempDir holding the
    // sample file is removed at scope end, so only the in-memory copy in pdf remains.
    static void SetUpTestSuite() {
        token = new SoftHsmToken({.subjects = {"/CN=Ana Popescu/O=Firma SRL"}});
        auto env = token->env();
        env["QUORVEL_SIGNED_FILE_TTL"] = "0.3";
        server = new TestServer(TestServer::Options{.env = env});
        TempDir dir;
        write_sample_pdf(dir.path() / "in.pdf", 1);
        pdf = new std::string(read_file(dir.path() / "in.pdf"));
    }
    // The server is deleted before the token, so the program has stopped before the token it uses
    // goes away.
    static void TearDownTestSuite() {
        delete server;
        delete token;
        delete pdf;
    }
    // Tests scan this folder for entries whose names start with temp_, which must not survive a
    // signing attempt.
    static fs::path working_folder() { return server->base_dir() / "tmp/uploads"; }

    // Static raw pointers because gtest's suite hooks are static; each is null outside the suite's
    // lifetime.
    static SoftHsmToken* token;
    static TestServer* server;
    static std::string* pdf;
};
SoftHsmToken* SignerApi::token = nullptr;
TestServer* SignerApi::server = nullptr;
std::string* SignerApi::pdf = nullptr;

}  // namespace

// The listing answers labels only. The detail lookup succeeds for a lowercase, hyphenated form of
// the label. The subject's parts come back newline-separated without a leading slash, and the
// serial number must be decimal digits only.
TEST_F(SignerApi, ListsTheIdentitiesAndReadsTheirCertificates) {
    auto res = server->get("/api/signer/certificates");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"success", true}, {"certificates", {{{"label", "Ana Popescu"}}}}}));

    res = server->get("/api/signer/certificate-info?cert_label=ana-popescu");
    ASSERT_EQ(res.status, 200) << res.body;
    const json body = res.json_body();
    EXPECT_EQ(body["success"], true) << res.body;
    EXPECT_EQ(body["certificate"]["subject"], "CN=Ana Popescu\nO=Firma SRL");
    EXPECT_EQ(body["certificate"]["issuer"], std::string("CN=") + SoftHsmToken::kIntermediateName);
    EXPECT_TRUE(std::regex_match(body["certificate"]["serial_number"].get<std::string>(), std::regex(R"(\d+)")));

    res = server->get("/api/signer/certificate-info?cert_label=Nobody");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["success"], false);
    // rfind(text, 0) == 0 checks that the error begins with this text, allowing more detail after
    // it.
    EXPECT_EQ(res.json_body()["error"].get<std::string>().rfind("No identity found with label containing: 'Nobody'", 0), 0u)
        << res.body;
}

// Uses no fixture: its own server is given a PKCS#11 module path that does not exist. The listing
// must still answer 200 with an empty array rather than an error.
TEST(SignerApiWithoutToken, ListsNoCertificatesAndStillSucceeds) {
    TestServer server{TestServer::Options{.env = {{"QUORVEL_PKCS11_MODULE", "/nonexistent/libpkcs11.so"}}}};
    auto res = server.get("/api/signer/certificates");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"success", true}, {"certificates", json::array()}}));
}

// Sign, download under the uploaded name, and the file is gone soon after its download.
TEST_F(SignerApi, SignsDownloadsOnceAndCleansUp) {
    // The upload name carries a directory part and an upper-case extension. The page number is 0
    // and the coordinates are fractional, and all of these are accepted.
    auto res = sign(*server, "dir/Factura.PDF", *pdf,
                    {{"cert_label", "Ana Popescu"}, {"signer_name", "Ana Popescu"}, {"reason", "Aprobare"},
                     {"signature_x", "50.2"}, {"signature_width", "200.4"}, {"page_number", "0"}});
    ASSERT_EQ(res.status, 200) << res.body;
    const json body = res.json_body();
    ASSERT_EQ(body["success"], true) << res.body;
    const std::string name = body["signed_filename"];
    // The stored name is signed_, then 32 lowercase hex digits, then the base name with its case
    // kept; the "dir/" part is dropped.
    EXPECT_TRUE(std::regex_match(name, std::regex("signed_[0-9a-f]{32}_Factura\\.PDF"))) << name;
    EXPECT_EQ(body["download_url"], "/api/signer/download/" + name);
    // Once signing succeeds, no temp_ file is left in the working folder.
    for (const auto& entry : fs::directory_iterator(working_folder()))
        EXPECT_EQ(entry.path().filename().string().rfind("temp_", 0), std::string::npos)
            << "the input is removed once signed: " << entry.path();

    auto download = server->get("/api/signer/download/" + name);
    ASSERT_EQ(download.status, 200) << download.body;
    EXPECT_EQ(download.header("Content-Type"), "application/pdf");
    // The download is named after the original base name, without the signed_ prefix and the hex
    // part.
    EXPECT_EQ(download.header("Content-Disposition").rfind("attachment; filename=\"Factura.PDF\"", 0), 0u)
        << download.header("Content-Disposition");
    EXPECT_EQ(download.header("Cache-Control"), "no-cache, no-store, must-revalidate");
    EXPECT_EQ(download.header("Pragma"), "no-cache");
    EXPECT_EQ(download.header("Expires"), "0");
    // compare(0, size, pdf) == 0 means the signed file starts with the input's exact bytes, with
    // the signature data coming after them.
    EXPECT_EQ(download.body.compare(0, pdf->size(), *pdf), 0) << "the input's bytes come first";

    if (have_pdfsig()) {
        TempDir dir;
        std::ofstream(dir.path() / "signed.pdf", std::ios::binary) << download.body;
        // stderr is merged into the report so that tool errors show in the failure message.
        const std::string report = command_output("pdfsig " + (dir.path() / "signed.pdf").string() + " 2>&1");
        EXPECT_NE(report.find("Signature Validation: Signature is Valid."), std::string::npos) << report;
        EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    }

    // Removed a moment after the download started (0.3 s here).
    HttpResult again;
    // Polls up to 200 times at 100 ms, about 20 seconds at most, and stops at the first 404. If no
    // 404 ever comes, again holds the last answer and the checks below fail.
    for (int i = 0; i < 200; ++i) {
        again = server->get("/api/signer/download/" + name);
        if (again.status == 404) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.json_body(), (json{{"detail", "File not found"}}));
    // output() is the program's captured output; the token's kPin must appear nowhere in it.
    EXPECT_EQ(server->output().find(SoftHsmToken::kPin), std::string::npos) << "the PIN never reaches the log";
}

// The first case is refused for its .txt name with 400. Unreadable content answers 200 with
// success false. An empty or unknown label gives a 500 whose detail only has to begin with the
// expected text.
TEST_F(SignerApi, RefusalsAndFailures) {
    const struct {
        std::string filename;
        std::string content;
        std::string label;
        int status;
        json expected;  // the whole answer, or for a 500 its detail's beginning
    } cases[] = {
        {"factura.txt", *pdf, "Ana Popescu", 400, {{"detail", "Only PDF files are allowed"}}},
        {"broken.pdf", "not a pdf", "Ana Popescu", 200, {{"success", false}, {"error", "Failed to sign PDF"}}},
        {"f.pdf", *pdf, "", 500, "Certificate label is required. Please select a certificate."},
        {"f.pdf", *pdf, "Nobody", 500, "No identity found with label containing: 'Nobody'"},
    };
    for (const auto& c : cases) {
        auto res = sign(*server, c.filename, c.content, {{"cert_label", c.label}});
        EXPECT_EQ(res.status, c.status) << c.filename << " " << c.label << ": " << res.body;
        // For a 500 case, expected holds a plain string, so only the detail's prefix is compared.
        if (c.status == 500)
            EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind(c.expected.get<std::string>(), 0), 0u) << res.body;
        else
            EXPECT_EQ(res.json_body(), c.expected) << res.body;
    }
    // None of the failed attempts may leave a temp_ file behind.
    for (const auto& entry : fs::directory_iterator(working_folder()))
        EXPECT_EQ(entry.path().filename().string().rfind("temp_", 0), std::string::npos) << entry.path();

    // A form without cert_label is rejected by request validation with 422 before any signing.
    auto missing_field = server->request("POST", "/api/signer/sign-pdf", sign_form("f.pdf", *pdf, {}),
                                         std::string("multipart/form-data; boundary=") + kBoundary);
    EXPECT_EQ(missing_field.status, 422) << missing_field.body;
    // A non-numeric signature_x is likewise rejected with 422.
    auto bad_number = sign(*server, "f.pdf", *pdf, {{"cert_label", "Ana Popescu"}, {"signature_x", "left"}});
    EXPECT_EQ(bad_number.status, 422) << bad_number.body;

    // All three names must answer 404: an unknown signed name, a parent-directory name, and a
    // URL-encoded parent path followed by a file name.
    for (const std::string name : {"signed_0123_nothing.pdf", "..", "..%2Fapp.db"}) {
        auto res = server->get("/api/signer/download/" + name);
        EXPECT_EQ(res.status, 404) << name << ": " << res.body;
    }
}

// Each answer, success or not, has the shape the API description declares.
TEST_F(SignerApi, AnswersHaveTheirDeclaredShape) {
    // Fetches the server's OpenAPI document once and reuses it for every answer.
    const json document = server->get("/api/openapi.json").json_body();
    // Returns the declared schema of the 200 JSON response for a path and lower-case method.
    const auto schema = [&](const std::string& path, const std::string& method) {
        return document["paths"][path][method]["responses"]["200"]["content"]["application/json"]["schema"];
    };
    // The answers are collected up front and include failure answers, such as an unknown label and
    // unreadable content, since those also come back as 200.
    const struct {
        std::string path;
        std::string method;
        HttpResult answer;
    } answers[] = {
        {"/api/signer/certificates", "get", server->get("/api/signer/certificates")},
        {"/api/signer/certificate-info", "get", server->get("/api/signer/certificate-info?cert_label=Ana")},
        {"/api/signer/certificate-info", "get", server->get("/api/signer/certificate-info?cert_label=Nobody")},
        {"/api/signer/sign-pdf", "post", sign(*server, "f.pdf", *pdf, {{"cert_label", "Ana Popescu"}})},
        {"/api/signer/sign-pdf", "post", sign(*server, "f.pdf", "broken", {{"cert_label", "Ana Popescu"}})},
    };
    for (const auto& a : answers) {
        ASSERT_EQ(a.answer.status, 200) << a.path << ": " << a.answer.body;
        // Requiring a type key makes a path with no declared schema fail, instead of passing with
        // nothing to compare.
        ASSERT_TRUE(schema(a.path, a.method).contains("type")) << a.path << ": no declared answer";
        std::vector<std::string> problems;
        // shape_problems appends each mismatch it finds to problems, so an empty vector means the
        // answer fits.
        shape_problems(schema(a.path, a.method), a.answer.json_body(), a.path, problems);
        EXPECT_EQ(problems, std::vector<std::string>{}) << a.answer.body;
    }
}
