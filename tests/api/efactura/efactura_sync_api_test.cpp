/*
 * Drives the e-Factura synchronisation endpoint through the DirectAnafTest fixture. Each test sets
 * the list reply and per-message archive replies, calls start(), and then runs sync. It checks the
 * counts in the answer, the requests ANAF received, the rows from stored_messages, and the files
 * from documents_of. The stored rows are keyed by the number that also names each invoice XML
 * inside its archive (551, 552, ...). Archives and their documents are keyed by the message id
 * (301, 302, ...).
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "api/efactura/direct_anaf_fixture.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

using EFacturaSync = DirectAnafTest;

TEST_F(EFacturaSync, FirstRunStoresEveryFileAndReadsTheInvoiceASecondRunOnlyCounts) {
    // Passing the business's own code, 12345678, as the third argument makes the third message a
    // sent one, with 11112222 as the buyer.
    const json received1 = anaf_message(1), received2 = anaf_message(2),
               sent = anaf_message(3, "FACTURA TRIMISA", "12345678", "11112222");
    const std::string xml1 = ubl_invoice("FUR-1", "RON", "1190.00"), xml2 = ubl_invoice("FUR-2", "EUR", "250.50"),
                      xml3 = ubl_invoice("FM-3", "RON", "10");
    list({received1, received2, sent});
    archive(received1, zip(message_zip(received1, xml1)));
    archive(received2, zip(message_zip(received2, xml2)));
    archive(sent, zip(message_zip(sent, xml3)));
    start();

    // days becomes the zile query parameter of the list request.
    auto res = sync({{"cert_label", "FIRMA-MEA"}, {"days", 7}});
    ASSERT_EQ(res.status, 200) << res.body << server->output();
    EXPECT_EQ(res.json_body(), (json{{"total_fetched", 3}, {"new_messages", 3}, {"updated_messages", 0},
                                     {"errors", 0}, {"success", true}}));

    // What ANAF saw: the token's certificate, the list for the fiscal code without RO, one download each.
    const auto seen = anaf.requests();
    // There is one list request followed by one download per message, in list order, so seen[1] is
    // the download of 301.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[0].client_subject.find("Firma Mea Semnatura"), std::string::npos) << seen[0].client_subject;
    EXPECT_EQ(seen[0].http.path, kListPath);
    EXPECT_EQ(seen[0].http.values("zile"), std::vector<std::string>{"7"});
    // The fiscal code goes out without its RO prefix.
    EXPECT_EQ(seen[0].http.values("cif"), std::vector<std::string>{"12345678"});
    EXPECT_EQ(seen[1].http.values("id"), std::vector<std::string>{"301"});
    EXPECT_EQ(requests_to(kDownloadPath), 3);

    const auto messages = server->get("/api/efactura/messages").json_body()["messages"];
    ASSERT_EQ(messages.size(), 3u);
    for (const auto& m : messages) EXPECT_EQ(m["status"], "downloaded") << m;
    EXPECT_EQ(messages[0]["creation_date"], "2025-09-23T18:03:00");

    // Nine documents; the facts come from the invoice, never from the signature.
    const auto docs = documents_of("301");
    // documents_of returns a map sorted by filename, so for message 301 the first entry is the
    // archive, the next is the invoice XML, and the last is the signature file. That makes three
    // files per message.
    EXPECT_EQ((std::vector<std::string>{docs.begin()->first, std::next(docs.begin())->first,
                                        std::prev(docs.end())->first}),
              (std::vector<std::string>{"301.zip", "551.xml", "semnatura_551.xml"}));
    EXPECT_EQ(documents_of("302").size() + documents_of("303").size(), 6u);
    auto rows = stored_messages();
    // The first four columns are status, invoice number, currency and total. The total "1190.00"
    // comes back as "1190.0" because it is stored as a number. Column 4 is the hash of 551.xml,
    // not of the archive or the signature.
    EXPECT_EQ(std::vector<std::string>(rows["551"].begin(), rows["551"].begin() + 4),
              (std::vector<std::string>{"downloaded", "FUR-1", "RON", "1190.0"}));
    EXPECT_EQ(rows["551"][4], docs.at("551.xml")) << "the hash is the invoice file's own";
    EXPECT_EQ(std::vector<std::string>(rows["552"].begin() + 1, rows["552"].begin() + 4),
              (std::vector<std::string>{"FUR-2", "EUR", "250.5"}));
    EXPECT_NE(server->get("/api/efactura/last-sync").json_body()["last_efactura_sync"], nullptr);

    // The archive's invoice is what the invoice file endpoint serves for an e-Factura invoice.
    auto file = server->get("/api/invoices/FUR-2/file/xml?source=EFACTURA_RECEIVED");
    EXPECT_EQ(file.status, 200) << file.body;
    EXPECT_EQ(file.body, xml2);
    EXPECT_EQ(server->get("/api/invoices/FM-3/file/xml?source=EFACTURA_SENT").body, xml3);

    // A different label still selects the same certificate. Every message now counts as updated
    // and none as new.
    res = sync({{"cert_label", "Firma Mea"}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body(), (json{{"total_fetched", 3}, {"new_messages", 0}, {"updated_messages", 3},
                                     {"errors", 0}, {"success", true}}));
    EXPECT_EQ(requests_to(kDownloadPath), 3) << "nothing is downloaded twice";
    // The whole map is compared, so no column of any row may change on the second run.
    EXPECT_EQ(stored_messages(), rows) << "a second run changes no stored message";
    // The token PIN never reaches the server's output.
    EXPECT_EQ(server->output().find(SoftHsmToken::kPin), std::string::npos);
}

TEST_F(EFacturaSync, AMissedDownloadIsTriedAgainAndAnErrorReportIsReadAgainEveryRun) {
    const json invoice = anaf_message(1), report = anaf_message(2, "ERORI FACTURA");
    list({invoice, report});
    // A 200 answer that is HTML rather than an archive gives no files. The message is left as
    // "new" so that the next run retries it.
    archive(invoice, {200, "<html><body>Serviciu indisponibil</body></html>", "text/html"});
    archive(report, zip(message_zip(report, "<header><Error errorMessage=\"E: cod CUI invalid\"/></header>")));
    start();

    auto res = sync();
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["success"], true) << "a download that brings nothing is no error";
    auto rows = stored_messages();
    EXPECT_EQ(rows["551"][0], "new");
    EXPECT_TRUE(documents_of("301").empty());
    // An error report is stored as downloaded, but it has no invoice facts, so "-" stands for its
    // null number, currency, total and hash.
    EXPECT_EQ(std::vector<std::string>(rows["552"].begin(), rows["552"].begin() + 5),
              (std::vector<std::string>{"downloaded", "-", "-", "-", "-"}));

    const std::string xml = ubl_invoice("FUR-9", "RON", "42.00");
    archive(invoice, zip(message_zip(invoice, xml)));
    res = sync();
    ASSERT_EQ(res.status, 200) << res.body;
    // Both messages count as updated: the retried invoice and the report read again.
    EXPECT_EQ(res.json_body()["updated_messages"], 2);
    rows = stored_messages();
    EXPECT_EQ(std::vector<std::string>(rows["551"].begin(), rows["551"].begin() + 4),
              (std::vector<std::string>{"downloaded", "FUR-9", "RON", "42.0"}));
    EXPECT_EQ(rows["552"][1], "-");
    // There are three downloads in all: two on the first run and only the invoice's retry on the
    // second.
    EXPECT_EQ(requests_to(kDownloadPath), 3) << "the report's archive was kept, not fetched again";
    // The report's XML was parsed at its download and read again after each of the two runs.
    EXPECT_TRUE(server->output_has("Failed to parse XML 552.xml: "));
    EXPECT_TRUE(server->output_has("Failed to parse XML for message 302: ", 2));
    const std::string out = server->output();
    size_t rereads = 0;
    // Every occurrence of the message-302 text is counted, so it must appear exactly once per run.
    for (auto at = out.find("for message 302: "); at != std::string::npos; at = out.find("for message 302: ", at + 1))
        ++rereads;
    EXPECT_EQ(rereads, 2u) << out;
}

TEST_F(EFacturaSync, AFailingMessageIsCountedTheOthersAreKeptAndARerunIsSafe) {
    const json first = anaf_message(1);
    json clash = anaf_message(2);
    // Sharing the first message's id makes storing the second message fail.
    clash["id"] = first["id"];  // a second request under a message id already taken
    list({first, clash});
    archive(first, zip(message_zip(first, ubl_invoice("FUR-1", "RON", "5"))));
    start();

    for (int run = 0; run < 2; ++run) {
        auto res = sync();
        ASSERT_EQ(res.status, 200) << res.body;
        // The clash counts as one error on each run, which makes success false. The first message
        // is new on run 0 and updated on run 1.
        EXPECT_EQ(res.json_body(), (json{{"total_fetched", 2}, {"new_messages", run == 0 ? 1 : 0},
                                         {"updated_messages", run}, {"errors", 1}, {"success", false}}));
    }
    EXPECT_EQ(stored_messages()["551"][0], "downloaded");
    EXPECT_EQ(stored_messages().count("552"), 0u);
    EXPECT_EQ(documents_of("301").size(), 3u);
    // Over both runs there was only one download.
    EXPECT_EQ(requests_to(kDownloadPath), 1);
    EXPECT_EQ(server->get("/api/efactura/last-sync").json_body()["last_efactura_sync"], nullptr)
        << "a run with errors leaves the last synchronisation time alone";
    EXPECT_TRUE(server->output_has("Failed to persist message 552: "));
}

TEST_F(EFacturaSync, ArchiveEntriesStayInsideTheMessagesFolderAndABrokenArchiveIsKept) {
    const json message = anaf_message(1), broken = anaf_message(2);
    list({message, broken});
    // "anexe/" is a directory entry and yields no document. The escaping entry stops extraction,
    // so the entry after it is never written. Entries written before it stay, and the run reports
    // no error.
    archive(message, zip(zip_bytes({{"551.xml", ubl_invoice("FUR-1", "RON", "5")},
                                    {"anexe/", ""},
                                    {"anexe/contract.txt", "contract"},
                                    {"../../../evil.xml", "<x/>"},
                                    {"after.txt", "never reached"}})));
    // A truncated archive that cannot be opened as a ZIP.
    archive(broken, zip(std::string("PK\x03\x04 cut short", 15)));
    start();

    auto res = sync();
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["errors"], 0);
    std::vector<std::string> names;
    for (const auto& [name, hash] : documents_of("301")) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"301.zip", "551.xml", "anexe/contract.txt"}));
    EXPECT_TRUE(std::filesystem::exists(server->base_dir() / "data/default/efactura/301/anexe/contract.txt"));
    EXPECT_EQ(stored_messages()["551"][0], "downloaded");
    // The whole base directory is walked to confirm that the escaping entry was written nowhere.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server->base_dir()))
        EXPECT_NE(entry.path().filename(), "evil.xml") << entry.path();
    EXPECT_TRUE(server->output_has("Failed to download/store files for message 301: "));

    // An archive that does not open is kept as it came, and the message counts as downloaded.
    EXPECT_EQ(documents_of("302").size(), 1u);
    EXPECT_EQ(documents_of("302").count("302.zip"), 1u);
    EXPECT_EQ(stored_messages()["552"][0], "downloaded");
    EXPECT_TRUE(server->output_has("Downloaded file for 302 is not a valid ZIP"));
}

TEST_F(EFacturaSync, FailuresBeforeTheListEndTheRunAndWriteNothing) {
    start();
    struct Case {
        json body;
        int status;
        std::string detail;
    };
    // Each case fails at the certificate choice, with 500 and the reason after "Sync failed: ".
    const Case cases[] = {
        {json::object(), 500, "Sync failed: cert_label is required when not using cloud auth"},
        {{{"cert_label", ""}}, 500, "Sync failed: Certificate label is required. Please select a certificate."},
        {{{"cert_label", "Alta Firma"}},
         500,
         "Sync failed: No identity found with label containing: 'Alta Firma'\nAvailable certificates:\n"
         "  - Firma Mea Semnatura"},
    };
    for (const auto& c : cases) {
        auto res = sync(c.body);
        EXPECT_EQ(res.status, c.status) << c.body;
        EXPECT_EQ(res.json_body()["detail"], c.detail) << c.body;
    }
    // Both 0 and 61 are refused as invalid input with 422, while 7 is accepted earlier.
    for (int days : {0, 61}) EXPECT_EQ(sync({{"cert_label", "Firma Mea"}, {"days", days}}).status, 422) << days;
    // None of the failures above reached ANAF.
    EXPECT_TRUE(anaf.requests().empty());

    {
        std::lock_guard lock(mutex);
        // list_reply is changed under the fixture's mutex.
        list_reply = {500, "{\"eroare\": \"Serviciu indisponibil\"}"};
    }
    auto res = sync();
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Sync failed: ANAF API returned error: {\"eroare\": \"Serviciu indisponibil\"}");
    // A failing list is requested five times in all before the run gives up with ANAF's body in
    // the detail.
    EXPECT_EQ(requests_to(kListPath), 5) << "the list is asked for five times";
    EXPECT_TRUE(stored_messages().empty());
}

TEST_F(EFacturaSync, BusinessWithoutFiscalCodeOrTokenWithoutPinFails) {
    // A registration number of just "RO" leaves no fiscal code once the prefix is dropped.
    start(true, "RO");
    auto res = sync();
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Sync failed: Company tax ID (CIF) is not configured in Business Settings");

    // Passing false to start gives a token without a PIN, as the expected detail shows.
    start(false);
    res = sync();
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.json_body()["detail"], "Sync failed: Token PIN required");
    EXPECT_TRUE(anaf.requests().empty());
}

}  // namespace
