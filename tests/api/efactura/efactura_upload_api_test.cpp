/*
 * Tests uploading a stored invoice to e-Factura and following its status at ANAF. The
 * UploadToEFactura fixture starts the server and creates invoices through SellableInvoices. Before
 * each upload or status check, a test sets the fixture's upload reply or status replies, keyed by
 * upload index, under the mutex. invoice_state then reads from the invoices table whether the
 * invoice became EFACTURA_SENT and which index it holds. Status answers are cached once ANAF
 * reports a final state, and a synchronisation also fills that cache.
 */
#include <gtest/gtest.h>

#include "api/efactura/direct_anaf_fixture.h"
#include "support/sellable_invoice.h"

using namespace quorvel::testing;

namespace {

// Builds an accepted upload answer with ExecutionStatus 0. The given index becomes the upload_id
// the endpoints report, for example accepted("5001") gives upload_id "5001".
std::string accepted(const std::string& index) {
    return "<?xml version=\"1.0\"?>\n<header xmlns=\"mfp:anaf:dgti:spv:respUploadFisier:v1\" "
           "dateResponse=\"202501151200\" ExecutionStatus=\"0\" index_incarcare=\"" + index + "\"/>";
}

// Builds a refused upload answer with ExecutionStatus 1 and one Errors element per text. The texts
// are inserted as they are, so they must hold no quote or angle bracket.
std::string refused(const std::vector<std::string>& errors) {
    std::string xml = "<?xml version=\"1.0\"?>\n<header xmlns=\"mfp:anaf:dgti:spv:respUploadFisier:v1\" "
                      "dateResponse=\"202501151200\" ExecutionStatus=\"1\">";
    for (const auto& e : errors) xml += "<Errors errorMessage=\"" + e + "\"/>";
    return xml + "</header>";
}

// The id_descarcare attribute is added only for a non-empty download_id. status_reply("ok",
// "9001") gives stare="ok" with id_descarcare="9001".
TlsStandInServer::Reply status_reply(const std::string& state, const std::string& download_id = "") {
    return {200, "<header xmlns=\"mfp:anaf:dgti:efactura:stareMesajFactura:v1\" stare=\"" + state + "\"" +
                     (download_id.empty() ? "" : " id_descarcare=\"" + download_id + "\"") + "/>",
            "application/xml"};
}

class UploadToEFactura : public DirectAnafTest {
protected:
    void SetUp() override {
        // The server must be running before SellableInvoices can create invoices through it.
        start();
        invoices = std::make_unique<SellableInvoices>(*server);
    }

    HttpResult upload(int64_t id, const json& body = {{"cert_label", "Firma Mea"}}) {
        return server->post("/api/invoices-db/" + std::to_string(id) + "/upload-to-efactura", body);
    }
    HttpResult status(int64_t id, const std::string& query = "") {
        return server->get("/api/invoices-db/" + std::to_string(id) + "/efactura-status" + query);
    }
    void answer_upload(TlsStandInServer::Reply reply) {
        std::lock_guard lock(mutex);
        upload_reply = std::move(reply);
    }
    void answer_status(const std::string& index, TlsStandInServer::Reply reply) {
        std::lock_guard lock(mutex);
        statuses[index] = std::move(reply);
    }

    // source and e-Factura message id ("-" for none)
    std::pair<std::string, std::string> invoice_state(int64_t id) const {
        auto conn = db();
        auto stmt = conn.prepare("SELECT source, efactura_message_id FROM invoices WHERE id = ?");
        stmt.bind(1, id);
        EXPECT_TRUE(stmt.step());
        // A null message id is reported as "-", so a pair can be compared directly.
        return {stmt.get_text(0), stmt.is_null(1) ? "-" : stmt.get_text(1)};
    }

    std::unique_ptr<SellableInvoices> invoices;
};

TEST_F(UploadToEFactura, AnAcceptedUploadSendsTheGeneratedXmlAndIsFollowedUntilANAFIsDone) {
    const int64_t id = invoices->create("F-1");
    answer_upload({200, accepted("5001"), "application/xml"});

    auto res = upload(id);
    ASSERT_EQ(res.status, 200) << res.body << server->output();
    // mock_upload_id repeats the real upload index.
    EXPECT_EQ(res.json_body(), (json{{"success", true}, {"upload_id", "5001"}, {"mock_upload_id", "5001"}}));

    const auto sent = anaf.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].http.method, "POST");
    EXPECT_EQ(sent[0].http.path, kUploadPath);
    EXPECT_EQ(sent[0].http.values("standard"), std::vector<std::string>{"UBL"});
    EXPECT_EQ(sent[0].http.values("cif"), std::vector<std::string>{"12345678"});
    EXPECT_NE(sent[0].client_subject.find("Firma Mea Semnatura"), std::string::npos);
    // The uploaded body is byte-for-byte the XML that the invoice file endpoint serves.
    EXPECT_EQ(sent[0].http.body, server->get("/api/invoices/F-1/file/xml").body) << "exactly the stored XML";
    EXPECT_EQ(invoice_state(id), (std::pair<std::string, std::string>{"EFACTURA_SENT", "5001"}));

    // After a successful upload the invoice is no longer locally created, so a second upload is
    // refused before any request is made.
    res = upload(id);
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Only locally created invoices can be uploaded to eFactura");
    EXPECT_EQ(requests_to(kUploadPath), 1);

    // Processing: ANAF is asked each time; once it is done, the answer is kept and ANAF left alone.
    answer_status("5001", status_reply("in prelucrare"));
    res = status(id);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["state"], "in prelucrare");
    EXPECT_NE(res.json_body()["checked_at"], nullptr);
    answer_status("5001", status_reply("ok", "9001"));
    res = status(id);
    EXPECT_EQ(res.json_body(), (json{{"state", "ok"}, {"upload_id", "5001"}, {"download_id", "9001"},
                                     {"errors", json::array()}, {"checked_at", res.json_body()["checked_at"]}}));
    EXPECT_EQ(status(id).json_body()["state"], "ok");
    EXPECT_EQ(requests_to(kStatusPath), 2);
    EXPECT_EQ(invoice_state(id).first, "EFACTURA_SENT");
}

TEST_F(UploadToEFactura, ARejectedInvoiceGetsItsReasonsAndCanBeCorrectedAndSentAgain) {
    const int64_t id = invoices->create("F-2");
    answer_upload({200, accepted("5002"), "application/xml"});
    ASSERT_EQ(upload(id).status, 200);

    answer_status("5002", status_reply("nok", "9002"));
    // A "nok" state makes the status check download archive 9002. Only the Error elements of
    // 9002.xml become reasons, and the signature file's errorMessage is ignored.
    archive(json{{"id", "9002"}},
            zip(zip_bytes({{"9002.xml",
                            "<header xmlns=\"mfp:anaf:dgti:efactura:mesajEroriFactuta:v1\" Index_incarcare=\"5002\">"
                            "<Error errorMessage=\"E: [BR-RO-100] cod postal lipsa\"/>"
                            "<Error errorMessage=\"E: [BR-CO-15] total gresit\"/></header>"},
                           {"semnatura_9002.xml", "<Signature errorMessage=\"not a reason\"/>"}})));
    auto res = status(id);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["state"], "nok");
    EXPECT_EQ(res.json_body()["errors"],
              (json{"E: [BR-RO-100] cod postal lipsa", "E: [BR-CO-15] total gresit"}));
    // A rejected invoice goes back to LOCAL_CREATED with no message id, which allows it to be
    // uploaded again.
    EXPECT_EQ(invoice_state(id), (std::pair<std::string, std::string>{"LOCAL_CREATED", "-"}));
    // The archive is kept under the upload index's folder.
    EXPECT_TRUE(std::filesystem::exists(server->base_dir() / "data/default/efactura/5002/9002.zip"));

    // Corrected and sent again: a second record, the new index.
    auto patched = server->patch("/api/invoices-db/" + std::to_string(id), {{"client_id", invoices->romanian_client},
                                                                           {"notes", "Cod postal completat"}});
    ASSERT_EQ(patched.status, 200) << patched.body;
    answer_upload({200, accepted("5003"), "application/xml"});
    res = upload(id);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["upload_id"], "5003");
    // No status reply is set for 5003, so ANAF's own message comes back as a 502.
    res = status(id);
    EXPECT_EQ(res.status, 502) << "ANAF does not know the index (yet)";
    EXPECT_EQ(res.json_body()["detail"], "e-Factura status check failed: Nu exista factura cu id_incarcare=5003");
}

TEST_F(UploadToEFactura, ARefusalIsRecordedAndLeavesTheInvoiceAsItWas) {
    struct Case {
        TlsStandInServer::Reply answer;
        std::string detail;
        json errors;
    };
    const Case cases[] = {
        {{200, refused({"Fisierul transmis nu este valid", "CIF-ul nu corespunde"}), "application/xml"},
         "e-Factura upload refused: Fisierul transmis nu este valid; CIF-ul nu corespunde",
         {"Fisierul transmis nu este valid", "CIF-ul nu corespunde"}},
        {{500, "Internal Server Error", "text/plain"}, "e-Factura upload refused: HTTP 500", {"HTTP 500"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const int64_t id = invoices->create("R-" + std::to_string(++n));
        answer_upload(c.answer);
        auto res = upload(id);
        EXPECT_EQ(res.status, 502) << res.body;
        EXPECT_EQ(res.json_body()["detail"], c.detail);
        EXPECT_EQ(invoice_state(id), (std::pair<std::string, std::string>{"LOCAL_CREATED", "-"}));
        res = status(id);
        ASSERT_EQ(res.status, 200) << res.body;
        // The refusal is recorded locally as "refused" with no upload index and the same errors.
        // The invoice itself stays LOCAL_CREATED.
        EXPECT_EQ(res.json_body()["state"], "refused");
        EXPECT_EQ(res.json_body()["upload_id"], nullptr);
        EXPECT_EQ(res.json_body()["errors"], c.errors);
    }
    EXPECT_EQ(requests_to(kStatusPath), 0) << "a refusal has nothing to follow";
}

TEST_F(UploadToEFactura, AnUploadThatGotNoAnswerChangesNothing) {
    const std::pair<const char*, std::string> cases[] = {
        {"QUORVEL_ANAF_BASE_URL", "https://127.0.0.1:1"},
        {"QUORVEL_CA_FILE", ""},  // the stand-in's certificate cannot then be verified
    };
    for (const auto& [setting, value] : cases) {
        // start is called again with one setting overridden, so a new invoice helper is needed for
        // the new server.
        start(true, "RO12345678", {{setting, value}});
        invoices = std::make_unique<SellableInvoices>(*server);
        const int64_t id = invoices->create("T-1");
        answer_upload({200, accepted("5009"), "application/xml"});
        auto res = upload(id);
        EXPECT_EQ(res.status, 502) << setting;
        // rfind with position 0 checks only that the detail starts with the prefix.
        EXPECT_EQ(res.json_body()["detail"].get<std::string>().rfind("e-Factura upload failed: ", 0), 0u) << res.body;
        EXPECT_EQ(invoice_state(id), (std::pair<std::string, std::string>{"LOCAL_CREATED", "-"}));
        // With no answer from ANAF, no upload record exists, so the status check is 404.
        EXPECT_EQ(status(id).status, 404) << "nothing reached ANAF, so nothing is recorded";
    }
    EXPECT_EQ(requests_to(kUploadPath), 0);
}

TEST_F(UploadToEFactura, WhatForbidsSendingIsCheckedBeforeAnythingIsSent) {
    const int64_t local = invoices->create("C-1");
    struct Case {
        int64_t id;
        json body;
        int status;
        std::string detail;
    };
    // Proforma type, a foreign client, a missing label, an unknown label and an unknown invoice id
    // each stop the upload with its own status and detail.
    const Case cases[] = {
        {invoices->create("C-2", {{"invoice_type", "PROFORMA"}}), {{"cert_label", "Firma Mea"}}, 400,
         "Proforma invoices cannot be uploaded to eFactura"},
        {invoices->create("C-3", {{"client_id", invoices->german_client}}), {{"cert_label", "Firma Mea"}}, 400,
         "Only invoices issued to Romanian clients can be uploaded to eFactura"},
        {local, json::object(), 400, "cert_label is required when not using cloud auth"},
        {local, {{"cert_label", "Alta Firma"}}, 400,
         "No identity found with label containing: 'Alta Firma'\nAvailable certificates:\n  - Firma Mea Semnatura"},
        {999, {{"cert_label", "Firma Mea"}}, 404, "Invoice '999' not found"},
    };
    for (const auto& c : cases) {
        auto res = upload(c.id, c.body);
        EXPECT_EQ(res.status, c.status) << c.detail << "\n" << res.body;
        EXPECT_EQ(res.json_body()["detail"], c.detail);
    }
    // Not one of the refused cases sent a request to ANAF.
    EXPECT_TRUE(anaf.requests().empty());
    auto res = status(local);
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "No e-Factura upload for invoice '" + std::to_string(local) + "'");
}

TEST_F(UploadToEFactura, ASynchronisationFollowsTheUploadsStillBeingProcessed) {
    const int64_t id = invoices->create("S-1");
    answer_upload({200, accepted("5004"), "application/xml"});
    ASSERT_EQ(upload(id).status, 200);
    answer_status("5004", status_reply("ok", "9004"));

    // The synchronisation checks the status of uploads still pending and stores the final "ok".
    auto res = sync();
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(requests_to(kStatusPath), 1);
    EXPECT_EQ(status(id).json_body()["state"], "ok");
    EXPECT_EQ(requests_to(kStatusPath), 1) << "the synchronisation already had the answer";
}

}  // namespace
