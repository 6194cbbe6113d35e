/*
 * Drives the client and contract document endpoints through the test server: upload, list,
 * download by owner path or by id alone, and delete. SetUp makes one client with one contract and
 * builds both owners' document paths. Each test then checks the HTTP answers and also the side
 * effects: the bytes written under the business directory (the database file's parent), the rows
 * of the documents table, and their metadata. read_all compares stored files byte for byte, and
 * files_under takes sorted snapshots of a directory tree so that any stray file shows up.
 */
#include <fstream>

#include "api/clients/clients_fixture.h"

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// Opens in binary mode so NUL and 0xff bytes come back unchanged. If the file cannot be opened,
// the stream yields nothing and the result is an empty string.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The braced {} is the default-constructed end-of-stream iterator, so the whole file is read.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every regular file under a directory, relative to it.
std::vector<std::string> files_under(const fs::path& root) {
    // Paths are made relative to root and use generic separators, so two snapshots of the same
    // tree compare equal.
    std::vector<std::string> out;
    // The recursive iterator throws if root does not exist, so the snapshot expects an existing
    // directory.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).generic_string());
    // Directory iteration order is unspecified, so the list is sorted before two snapshots are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Gives each test an owner of each kind, a client and one of its contracts, plus the two document
// collection paths built from their ids.
class ClientDocumentsApi : public ClientsApi {
protected:
    // Both ids are set in SetUp before any test body runs. Tests also use them to build expected
    // disk paths.
    long long client = 0;
    long long contract = 0;
    std::string contract_docs, client_docs;

    void SetUp() override {
        client = make_client("ACME");
        // make_contract answers the created contract as JSON, and its id field converts to the
        // long long kept here.
        contract = make_contract(client)["id"];
        contract_docs = "/api/clients/" + cid(client) + "/contracts/" + cid(contract) + "/documents";
        client_docs = "/api/clients/" + cid(client) + "/documents";
    }
    // Uploaded files are stored beside the database file, so tests build expected paths as
    // business_dir / "clients" or "contracts" / owner id / filename.
    fs::path business_dir() const { return database_path().parent_path(); }
};

TEST_F(ClientDocumentsApi, ContractDocumentRoundTrip) {
    // The explicit length keeps the embedded NUL: "%PDF-1.4" (8) + NUL (1) + "binary" (6) + 0xff
    // (1) = 16 bytes. Without it, the string would stop at the NUL after 8 bytes.
    const std::string pdf = std::string("%PDF-1.4\0binary\xff", 16);
    auto res = upload(contract_docs, "signed contract.pdf", pdf);
    ASSERT_EQ(res.status, 200) << res.body;
    const auto doc = ordered::parse(res.body);
    // ordered keeps keys in the order the server wrote them, so this checks the field order of the
    // answer and not just the set of fields.
    std::vector<std::string> keys;
    for (const auto& [k, v] : doc.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "category", "entity_id", "filename", "file_type", "file_size",
                                              "mime_type", "created_at", "updated_at"}));
    EXPECT_EQ(doc["category"], "contract");
    EXPECT_EQ(doc["entity_id"], cid(contract));
    EXPECT_EQ(doc["filename"], "signed contract.pdf");
    EXPECT_EQ(doc["file_type"], "pdf");
    // The 16 bytes counted here include the NUL and the 0xff byte, which shows that the size is
    // taken from the raw upload.
    EXPECT_EQ(doc["file_size"], 16);
    EXPECT_EQ(doc["mime_type"], "application/pdf");
    // The stored name is the sent name, space included, placed in a folder named after the
    // contract id.
    EXPECT_EQ(read_all(business_dir() / "contracts" / cid(contract) / "signed contract.pdf"), pdf);
    // query_one reads the single row here because this test has uploaded exactly one document.
    const std::string meta = query_one("SELECT extra_metadata FROM documents");
    // A contract document records both the client id and the contract id as numbers in its
    // metadata.
    EXPECT_EQ(json::parse(meta), (json{{"client_id", client}, {"contract_id", contract}})) << meta;

    const std::string id = std::to_string(doc["id"].get<long long>());
    auto down = server.get(contract_docs + "/" + id + "/download");
    ASSERT_EQ(down.status, 200);
    EXPECT_EQ(down.body, pdf);
    EXPECT_EQ(down.header("Content-Type"), "application/pdf");
    // A plain ASCII name goes into a quoted filename parameter with no extended form added.
    EXPECT_EQ(down.header("Content-Disposition"), "attachment; filename=\"signed contract.pdf\"");

    auto list = server.get(contract_docs);
    ASSERT_EQ(list.status, 200);
    // The list entry must equal the upload answer exactly, field for field.
    EXPECT_EQ(list.json_body(), json::array({json::parse(res.body)}));

    // Deleting answers 204 and also removes the file from disk.
    EXPECT_EQ(server.del(contract_docs + "/" + id).status, 204);
    EXPECT_FALSE(fs::exists(business_dir() / "contracts" / cid(contract) / "signed contract.pdf"));
    EXPECT_EQ(server.get(contract_docs).json_body(), json::array());
    // A second delete finds nothing, and the detail echoes the id as it appeared in the path.
    auto again = server.del(contract_docs + "/" + id);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.json_body()["detail"], "Document '" + id + "' not found");
    EXPECT_EQ(server.get(contract_docs + "/" + id + "/download").json_body()["detail"], "Document '" + id + "' not found");
}

// Uploading a name that already exists for the same owner replaces the earlier document instead of
// adding a second one.
TEST_F(ClientDocumentsApi, SameNameTwiceKeepsOneDocumentWithTheSecondUpload) {
    ASSERT_EQ(upload(contract_docs, "annex.txt", "first").status, 200);
    ASSERT_EQ(upload(contract_docs, "annex.txt", "second version").status, 200);
    const json list = server.get(contract_docs).json_body();
    ASSERT_EQ(list.size(), 1u);
    // 14 is the length of "second version", so the size comes from the replacing upload.
    EXPECT_EQ(list[0]["file_size"], 14);
    const std::string id = std::to_string(list[0]["id"].get<long long>());
    EXPECT_EQ(server.get(contract_docs + "/" + id + "/download").body, "second version");
}

// The two client uploads must come back newest first. The contract's document and the other
// client's document must not appear in this client's list.
TEST_F(ClientDocumentsApi, ListsAreNewestFirstAndPerOwner) {
    ASSERT_EQ(upload(client_docs, "a.txt", "A").status, 200);
    ASSERT_EQ(upload(client_docs, "b.txt", "B").status, 200);
    ASSERT_EQ(upload(contract_docs, "c.txt", "C").status, 200);
    const long long other = make_client("Other");
    ASSERT_EQ(upload("/api/clients/" + cid(other) + "/documents", "d.txt", "D").status, 200);

    const json list = server.get(client_docs).json_body();
    std::vector<std::string> names;
    for (const auto& d : list) names.push_back(d["filename"]);
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "a.txt"}));
    EXPECT_EQ(list[0]["category"], "client");
    EXPECT_EQ(list[0]["entity_id"], cid(client));
    EXPECT_EQ(read_all(business_dir() / "clients" / cid(client) / "a.txt"), "A");
    // Listing an unknown client answers an empty array and not 404, unlike uploading to one.
    EXPECT_EQ(server.get("/api/clients/777/documents").json_body(), json::array());
}

// Each case names an owner that does not exist or does not belong to the client in the path.
TEST_F(ClientDocumentsApi, UploadsNeedAnExistingOwner) {
    const long long stranger = make_client("Stranger");
    struct Case {
        std::string path, detail;
    };
    // A real contract reached through another client's path counts as not found, the same as an
    // unknown contract id.
    const std::vector<Case> cases = {
        {"/api/clients/" + cid(client) + "/contracts/999/documents", "Contract '999' not found"},
        {"/api/clients/" + cid(stranger) + "/contracts/" + cid(contract) + "/documents",
         "Contract '" + cid(contract) + "' not found"},
        {"/api/clients/999/documents", "Client '999' not found"},
    };
    for (const auto& c : cases) {
        auto res = upload(c.path, "x.txt", "x");
        EXPECT_EQ(res.status, 404) << c.path;
        EXPECT_EQ(res.json_body()["detail"], c.detail);
    }
    // None of the refused uploads may leave a row behind.
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM documents"), "0");

    // The upload is sent under a different form field, so the required file part is missing and
    // validation answers 422 naming body.file.
    auto no_file = upload(client_docs, "x.txt", "x", "attachment");
    EXPECT_EQ(no_file.status, 422);
    EXPECT_EQ(no_file.json_body()["detail"][0]["loc"], (json{"body", "file"}));
    // A JSON body instead of a multipart form is also refused with 422.
    EXPECT_EQ(server.post(client_docs, json::object()).status, 422);

    // With no filename sent, the document is stored under the name unnamed.
    auto unnamed = upload(client_docs, std::nullopt, "no name");
    ASSERT_EQ(unnamed.status, 200) << unnamed.body;
    EXPECT_EQ(unnamed.json_body()["filename"], "unnamed");
}

TEST_F(ClientDocumentsApi, HostileFileNamesNeverLeaveTheBusinessDirectory) {
    // The snapshot covers the whole server base directory, which contains the business directory,
    // so a write anywhere in it is noticed.
    const auto outside_before = files_under(server.base_dir());
    // These cover parent steps with forward slashes and backslashes, an absolute path, a drive
    // letter, a bare "..", and a mix of both separators.
    for (const std::string name : {"../../escape.txt", "/tmp/escape.txt", "..\\..\\escape.txt", "a/../../escape.txt",
                                   "C:\\escape.txt", "..", "sub/..\\..\\escape.txt"}) {
        // Each name is tried against both owner kinds, because they store files in different
        // folders.
        for (const auto& path : {client_docs, contract_docs}) {
            auto res = upload(path, name, "payload");
            EXPECT_EQ(res.status, 400) << name << ": " << res.body;
        }
    }
    // The set of file names must be unchanged; this comparison looks at names only, not at
    // contents.
    EXPECT_EQ(files_under(server.base_dir()), outside_before);
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM documents"), "0");
    // /tmp lies outside the base directory. A file already there with other content does not fail
    // the check.
    EXPECT_FALSE(fs::exists("/tmp/escape.txt") && read_all("/tmp/escape.txt") == "payload");
}

TEST_F(ClientDocumentsApi, DownloadOfAFileMissingOnDiskAnswers500) {
    auto res = upload(client_docs, "gone.txt", "soon gone");
    ASSERT_EQ(res.status, 200);
    const std::string id = std::to_string(res.json_body()["id"].get<long long>());
    // The row stays in place while its file is removed, so the download meets a record with no
    // file behind it.
    fs::remove(business_dir() / "clients" / cid(client) / "gone.txt");

    auto down = server.get(client_docs + "/" + id + "/download");
    EXPECT_EQ(down.status, 500);
    // The detail gives the stored path relative to the business directory, together with the
    // document id.
    EXPECT_EQ(down.json_body()["detail"],
              "File not found on disk: clients/" + cid(client) + "/gone.txt (document ID: " + id + ")");
    // A missing file is no obstacle to deleting the row.
    EXPECT_EQ(server.del(client_docs + "/" + id).status, 204);
    // Once deleted, the document no longer appears in the list.
    EXPECT_EQ(server.get(client_docs).json_body(), json::array());
}

// Each name must produce the exact Content-Disposition shown, with a quoted fallback name and, for
// non-ASCII names, an extended form.
TEST_F(ClientDocumentsApi, DownloadNamesTheFileSafely) {
    struct Case {
        std::string name, disposition;
    };
    // In the quoted fallback, each non-ASCII byte becomes an underscore, so the two-byte "ă"
    // becomes "__". Each backslash becomes a single underscore.
    const std::vector<Case> cases = {
        // Sent as filename*=UTF-8''factur%C4%83%20ianuarie.pdf; the test client decodes the escapes.
        {"factură ianuarie.pdf", "attachment; filename=\"factur__ ianuarie.pdf\"; filename*=UTF-8''factură ianuarie.pdf"},
        {"say \\hi\\.txt", "attachment; filename=\"say _hi_.txt\""},
    };
    for (const auto& c : cases) {
        auto res = upload(client_docs, c.name, "x");
        ASSERT_EQ(res.status, 200) << c.name << ": " << res.body;
        const std::string id = std::to_string(res.json_body()["id"].get<long long>());
        EXPECT_EQ(server.get(client_docs + "/" + id + "/download").header("Content-Disposition"), c.disposition);
    }
}

// Deleting the contract and then the client must leave both documents, their rows and their files
// in place.
TEST_F(ClientDocumentsApi, DocumentsOutliveTheirContractAndClient) {
    ASSERT_EQ(upload(contract_docs, "contract.pdf", "c").status, 200);
    ASSERT_EQ(upload(client_docs, "id card.pdf", "i").status, 200);
    EXPECT_EQ(server.del("/api/clients/" + cid(client) + "/contracts/" + cid(contract)).status, 204);
    // The contract path still lists its document after the contract itself is gone.
    EXPECT_EQ(server.get(contract_docs).json_body().size(), 1u);

    EXPECT_EQ(server.del("/api/clients/" + cid(client)).status, 204);
    EXPECT_EQ(server.get(client_docs).json_body().size(), 1u);
    // Both rows survive the two owner deletions.
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM documents"), "2");
    EXPECT_TRUE(fs::exists(business_dir() / "clients" / cid(client) / "id card.pdf"));
    EXPECT_TRUE(fs::exists(business_dir() / "contracts" / cid(contract) / "contract.pdf"));
}

// A document may be downloaded or deleted only through the path of the owner it was uploaded to.
TEST_F(ClientDocumentsApi, APathReachesOnlyItsOwnersDocuments) {
    const long long other = make_client("Other");
    const std::string other_docs = "/api/clients/" + cid(other) + "/documents";
    const auto contract_doc = upload(contract_docs, "contract.pdf", "c").json_body()["id"].get<long long>();
    const auto client_doc = upload(client_docs, "id card.pdf", "i").json_body()["id"].get<long long>();
    // Another client's path, a contract path for a client document and the other way round.
    const std::vector<std::string> foreign = {
        other_docs + "/" + std::to_string(client_doc),
        contract_docs + "/" + std::to_string(client_doc),
        client_docs + "/" + std::to_string(contract_doc),
        "/api/clients/" + cid(client) + "/contracts/" + cid(contract + 1000) + "/documents/" + std::to_string(contract_doc),
    };
    for (const auto& path : foreign) {
        // The document id is the last path segment, and it is echoed in the not-found detail.
        const std::string id = path.substr(path.rfind('/') + 1);
        auto down = server.get(path + "/download");
        EXPECT_EQ(down.status, 404) << path;
        EXPECT_EQ(down.json_body()["detail"], "Document '" + id + "' not found") << path;
        EXPECT_EQ(server.del(path).status, 404) << path;
    }
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM documents"), "2") << "nothing deleted through a foreign path";
    // The client document still downloads through its own path after all the refused requests.
    EXPECT_EQ(server.get(client_docs + "/" + std::to_string(client_doc) + "/download").body, "i");
}

TEST_F(ClientDocumentsApi, EveryDocumentDownloadsByItsIdAlone) {
    // A contract document uploaded under a non-ASCII name, used to check the download route that
    // needs only the id.
    const auto doc = upload(contract_docs, "anexă 1.pdf", "%PDF annex").json_body()["id"].get<long long>();
    auto down = server.get("/api/documents/" + std::to_string(doc) + "/download");
    ASSERT_EQ(down.status, 200) << down.body;
    EXPECT_EQ(down.body, "%PDF annex");
    // The content type follows the .pdf extension, even though the bytes are not a real PDF.
    EXPECT_EQ(down.header("Content-Type"), "application/pdf");
    // The test client decodes the RFC 5987 escapes.
    EXPECT_EQ(down.header("Content-Disposition"), "attachment; filename=\"anex__ 1.pdf\"; filename*=UTF-8''anexă 1.pdf");
    // An unknown id on this route gives the same not-found detail as the owner paths.
    auto missing = server.get("/api/documents/999/download");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json_body()["detail"], "Document '999' not found");
}
