// Temporary files live in the program's own folder under the base directory, and whatever a
// crash leaves there, or beside documents, is gone once the program has started again.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// The same IBAN creates the bank account, targets the upload through its query and starts the CSV
// row, so the import matches that account.
constexpr const char* kIban = "RO49INGB0000999900000001";

// Servers built with the same base share the same data on disk, which lets a later server see an
// earlier one's leftovers.
TestServer::Options on(const fs::path& base, std::map<std::string, std::string> env = {}) {
    return TestServer::Options{.env = std::move(env), .base_dir = base};
}

}  // namespace

// A first server creates a client and a real document whose name looks like a leftover. After it
// stops, files matching leftover patterns are planted in tmp and beside documents. A fresh start
// must remove all of them but keep the real document.
TEST(TemporaryFiles, LeftoversOfAnEarlierRunAreGoneBeforeTheFirstRequest) {
    TempDir base;
    std::string client;
    {
        TestServer server(on(base.path()));
        auto made = server.post("/api/clients", json{{"name", "ACME"}, {"address", "Str. Lunga 1, Cluj"}});
        ASSERT_EQ(made.status, 200) << made.body;
        client = std::to_string(made.json_body()["id"].get<long long>());
        // A document may itself carry a name like an old leftover's; it is kept.
        auto kept = server.request("POST", "/api/clients/" + client + "/documents",
                                   one_file_form(".notes.pdf.tmp-a1B2c3", "kept"), kFormContentType);
        ASSERT_EQ(kept.status, 200) << kept.body;
    }
    const fs::path business = base.path() / "data/default";
    const std::vector<fs::path> leftovers = {
        base.path() / "tmp/quorvel_0123456789abcdef_extras.csv",
        base.path() / "tmp/quorvel-invoice-17-0.pdf",
        base.path() / "tmp/quorvel_fedcba9876543210_report.pdf.place",
        base.path() / "tmp/a folder/part",
        business / "clients" / client / ".report.pdf.tmp-Xy12Ab",
        business / "statements/2025/03/.extras.csv.tmp-000000",
        base.path() / "data/invoices/F-1/.F-1.pdf.tmp-abcdef",
    };
    for (const auto& path : leftovers) {
        fs::create_directories(path.parent_path());
        // Each planted file holds 10 KiB, so removal is tested on non-empty files.
        std::ofstream(path) << std::string(10 * 1024, 'x');
    }

    // Constructing the server is enough; every check below runs before any request that could
    // trigger cleanup.
    TestServer server(on(base.path()));
    for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_empty(base.path() / "tmp"));
    EXPECT_EQ(read_file(business / "clients" / client / ".notes.pdf.tmp-a1B2c3"), "kept");
    EXPECT_EQ(server.get("/api/clients/" + client + "/documents").json_body().size(), 1u);
}

// Imports a statement while the program is set to kill itself partway through. Temporary files
// must stay out of the system's temp folder, and the next start must clear the program's own
// folder.
TEST(TemporaryFiles, AnImportKilledMidwayLeavesNothingInTheSystemsFolderNorAfterARestart) {
    TempDir base, system_tmp;
    // TMPDIR points at a folder of the test's own, so any use of the system temp folder would show
    // up there.
    const std::map<std::string, std::string> env = {{"TMPDIR", system_tmp.path().string()}};
    {
        TestServer server(on(base.path(), env));
        auto made = server.post("/api/bank-accounts", json{{"account_name", "ING"}, {"bank_name", "ING"},
                                                           {"bank_type", "ING Bank"}, {"iban", kIban}});
        ASSERT_EQ(made.status, 200) << made.body;
    }
    const std::string csv =
        "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
        "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
        "detalii tranzactie;sold intermediar;CUI Contrapartida\n"
        "RO49INGB0000999900000001;03.03.2025;-12,50;RON;Plata;Furnizor SRL;Str. Lunga 1;RO02;BT;Cafea;100,00;RO1\n";
    {
        auto crash_env = env;
        // The crash point is named after the step just completed, the document's database row
        // being saved.
        crash_env["QUORVEL_TEST_CRASH_AT"] = "document-row-saved";
        TestServer doomed(on(base.path(), crash_env));
        auto res = doomed.request("POST",
                                  std::string("/api/statement-imports/upload?document_format=csv&bank_account_iban=") +
                                      kIban,
                                  one_file_form("extras.csv", csv), kFormContentType);
        // -1 means no HTTP answer came back; the exit code 128 + SIGKILL (128 + 9 = 137 on Linux)
        // shows the process was killed by that signal.
        EXPECT_EQ(res.status, -1);
        EXPECT_EQ(doomed.wait_exit(), 128 + SIGKILL);
    }
    EXPECT_TRUE(fs::is_empty(system_tmp.path())) << "temporary files go to the program's own folder only";
    // Before the restart the program's tmp folder must still hold the interrupted import's files,
    // so the emptiness checked after the restart comes from startup cleanup.
    EXPECT_FALSE(fs::is_empty(base.path() / "tmp")) << "the interrupted import's files wait there";

    TestServer server(on(base.path(), env));
    EXPECT_TRUE(fs::is_empty(base.path() / "tmp"));
    EXPECT_TRUE(fs::is_empty(system_tmp.path()));
    // The statement's row was committed before the kill; its file was put in place at the start.
    EXPECT_EQ(read_file(base.path() / "data/default/statements/2025/03/extras.csv"), csv);
}
