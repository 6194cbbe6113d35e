/*
 * Checks path building, MIME lookup and a document store that writes file bytes under a business
 * root and a matching row in the documents table. The fixture opens a real database in that root
 * and keeps one session for the whole test. Stores built from it write through that session, so
 * `row_count` sees their rows. `files_on_disk` and `row_count` let each test confirm that the file
 * and the row stay in step on success and on each kind of failure.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "application/errors/errors.h"
#include "application/stores/document_store.h"
#include "common/sha256.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/file_storage/local_file_storage_repository.h"
#include "persistence/repositories/documents/document_repository.h"
#include "support/temp_dir.h"

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// A real business directory with its real database, and a store over one open session.
class DocumentStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database lives inside the business root, the same folder the file storage writes
        // into.
        manager_.switch_to(root() / "quorvel.db");
        session_ = manager_.get_session();
    }
    void TearDown() override {
        if (session_) session_->finish(true);
    }
    fs::path root() const { return dir_.path() / "business"; }
    DocumentStore store() {
        // Each call builds a fresh store, but all of them share the fixture's session and root.
        return DocumentStore(std::make_unique<LocalFileStorageRepository>(root()),
                             std::make_unique<DocumentRepository>(*session_));
    }
    std::string read(const std::string& rel) {
        std::ifstream in(root() / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    long long row_count() {
        auto stmt = session_->prepare("SELECT count(*) FROM documents");
        stmt.step();
        return stmt.get_int(0);
    }
    // Every file under the root, except the database's own.
    std::vector<std::string> files_on_disk() {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
            const auto name = e.path().filename().string();
            // `rfind` at position 0 is a prefix test. It skips the database and any side files
            // whose names start with the same text. Paths are relative to the temporary folder, so
            // they begin with business/.
            if (e.is_regular_file() && name.rfind("quorvel.db", 0) != 0) out.push_back(fs::relative(e.path(), dir_.path()).string());
        }
        // Sorting makes comparisons independent of directory iteration order.
        std::sort(out.begin(), out.end());
        return out;
    }

    quorvel::testing::TempDir dir_;
    db::ActiveDatabaseManager manager_;
    std::unique_ptr<db::Session> session_;
};

}  // namespace

// Slashes in an invoice number become nested folders. A statement's YYYY-MM becomes year/month,
// and a timesheet's clientid_year_month becomes three levels.
TEST(DocumentPathBuilder, PlacesEachCategoryUnderItsFolder) {
    const DocumentPathBuilder b;
    struct Case {
        DocumentCategory category;
        const char* entity;
        const char* expected;
    };
    const Case cases[] = {
        {DocumentCategory::INVOICE, "F-1", "invoices/F-1/a.pdf"},
        {DocumentCategory::INVOICE, "F/2024/1", "invoices/F/2024/1/a.pdf"},
        {DocumentCategory::EFACTURA, "3001", "efactura/3001/a.pdf"},
        {DocumentCategory::STATEMENT, "2024-05", "statements/2024/05/a.pdf"},
        {DocumentCategory::CONTRACT, "7", "contracts/7/a.pdf"},
        {DocumentCategory::TIMESHEET, "12_2024_03", "timesheets/12/2024/03/a.pdf"},
        {DocumentCategory::TRANSACTION_ATTACHMENT, "transaction_5", "transaction_attachments/transaction_5/a.pdf"},
        {DocumentCategory::INVOICE_ATTACHMENT, "F-1", "invoice_attachments/F-1/a.pdf"},
        {DocumentCategory::CLIENT, "9", "clients/9/a.pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(b.build_path(c.category, c.entity, "a.pdf"), c.expected) << c.entity;
}

// Only the start of each message is compared. Refusals cover malformed statement and timesheet
// owners, the NONE category, absolute or `..` owners, parent, backslash, UNC and drive-letter
// filenames, and embedded NUL bytes. The explicit-length strings keep the NUL inside the text.
TEST(DocumentPathBuilder, RefusesMalformedOwnersAndPathsThatLeaveTheDirectory) {
    const DocumentPathBuilder b;
    struct Case {
        DocumentCategory category;
        std::string entity;
        std::string filename;
        const char* message_start;
    };
    const std::vector<Case> cases = {
        {DocumentCategory::STATEMENT, "202405", "a.pdf", "Invalid entity_id for statement: 202405. Expected format: YYYY-MM"},
        {DocumentCategory::STATEMENT, "2024-05-01", "a.pdf", "Invalid entity_id for statement: 2024-05-01"},
        {DocumentCategory::TIMESHEET, "12_2024", "a.pdf", "Invalid entity_id for timesheet: 12_2024. Expected format: clientid_year_month"},
        {DocumentCategory::NONE, "x", "a.pdf", "Unknown document category: none"},
        {DocumentCategory::INVOICE, "/etc", "a.pdf", "Invalid entity_id"},
        {DocumentCategory::INVOICE, "a/../../b", "a.pdf", "Invalid entity_id"},
        {DocumentCategory::INVOICE, "..", "a.pdf", "Invalid entity_id"},
        {DocumentCategory::INVOICE, "F-1", "../../x.pdf", "Invalid filename"},
        {DocumentCategory::INVOICE, "F-1", "..\\..\\x.pdf", "Invalid filename"},
        {DocumentCategory::INVOICE, "F-1", "\\\\server\\x.pdf", "Invalid filename"},
        {DocumentCategory::INVOICE, "F-1", "C:\\x.pdf", "Invalid filename"},
        {DocumentCategory::INVOICE, "F-1", std::string("a\0b.pdf", 7), "Invalid filename"},
        {DocumentCategory::CLIENT, std::string("1\0", 2), "a.pdf", "Invalid entity_id"},
    };
    for (const auto& c : cases) {
        try {
            b.build_path(c.category, c.entity, c.filename);
            ADD_FAILURE() << "accepted " << c.entity << " / " << c.filename;
        } catch (const InvalidValueError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message_start, 0), 0u) << e.what();
        }
    }
}

// The lookup ignores the extension's case. A name with no extension or an unknown one gets
// application/octet-stream.
TEST(MimeType, SystemTableFirstThenFallbacks) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.pdf", "application/pdf"}, {"a.PDF", "application/pdf"}, {"a.xml", "application/xml"},
        {"a.zip", "application/zip"}, {"a.json", "application/json"}, {"a.png", "image/png"},
        {"README", "application/octet-stream"}, {"a.qqq", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(mime_type_for(name), type) << name;
}

// Storing to the same category, owner and filename replaces the bytes but keeps the row's id and
// creation time, and recomputes size and hash. The disk listing shows that no temporary file is
// left behind.
TEST_F(DocumentStoreTest, StoringThePathAgainReplacesFileAndKeepsRowIdAndCreation) {
    auto s = store();
    const Document first = s.store_document(DocumentCategory::INVOICE, "F-1", "a.pdf", "one");
    const Document second = s.store_document(DocumentCategory::INVOICE, "F-1", "a.pdf", "second");
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.created_at, first.created_at);
    EXPECT_EQ(second.file_size, 6);
    EXPECT_EQ(second.file_hash, sha256_hex("second"));
    EXPECT_EQ(row_count(), 1);
    EXPECT_EQ(read("invoices/F-1/a.pdf"), "second");
    EXPECT_EQ(files_on_disk(), (std::vector<std::string>{"business/invoices/F-1/a.pdf"})) << "no temporary file left";
}

TEST_F(DocumentStoreTest, RecordsTypeSizeHashAndMetadata) {
    auto s = store();
    // Without an extension the file type is empty and the MIME type is the generic one. Metadata
    // values keep their type, so the number comes back as long long.
    const Document empty = s.store_document(DocumentCategory::CLIENT, "3", "notes", "", {{"client_id", 3LL}});
    EXPECT_EQ(empty.file_size, 0);
    EXPECT_EQ(empty.file_type, "");
    EXPECT_EQ(empty.mime_type, "application/octet-stream");
    EXPECT_EQ(empty.file_hash, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(std::get<long long>(empty.metadata.at("client_id")), 3);
    // The file type keeps the extension's original case while the MIME lookup ignores it. The
    // stored path keeps the filename as given.
    const Document upper = s.store_document(DocumentCategory::CLIENT, "3", "Scan.PDF", "%PDF");
    EXPECT_EQ(upper.file_type, "PDF");
    EXPECT_EQ(upper.mime_type, "application/pdf");
    EXPECT_EQ(upper.file_path, "clients/3/Scan.PDF");
}

TEST_F(DocumentStoreTest, RefusedPathsWriteNothing) {
    auto s = store();
    // Each of these is refused while the path is being built, so no file or row appears.
    for (const auto& [entity, name] : std::vector<std::pair<std::string, std::string>>{
             {"../../outside", "x.pdf"}, {"F-1", "/tmp/x.pdf"}, {"2024-05-01", "x.pdf"}}) {
        const auto category = entity == "2024-05-01" ? DocumentCategory::STATEMENT : DocumentCategory::INVOICE;
        EXPECT_THROW(s.store_document(category, entity, name, "x"), InvalidValueError) << entity << name;
    }
    EXPECT_THROW(s.store_document(DocumentCategory::NONE, "x", "x.pdf", "x"), InvalidValueError);
    EXPECT_EQ(row_count(), 0);
    EXPECT_TRUE(files_on_disk().empty());
}

TEST_F(DocumentStoreTest, AFailedWriteLeavesNoRow) {
    fs::create_directories(root());
    // A plain file named invoices stands where a folder must be created, so the write itself
    // fails. The store reports the relative path and adds no row.
    std::ofstream(root() / "invoices") << "a file where a folder must go";
    auto s = store();
    try {
        s.store_document(DocumentCategory::INVOICE, "F-1", "a.pdf", "x");
        FAIL();
    } catch (const FileStorageError& e) {
        EXPECT_STREQ(e.what(), "Failed to save file: invoices/F-1/a.pdf");
    }
    EXPECT_EQ(row_count(), 0);
}

TEST_F(DocumentStoreTest, AFailedMetadataSaveRemovesTheNewFileAndRestoresAReplacedOne) {
    auto s = store();
    s.store_document(DocumentCategory::INVOICE, "F-1", "kept.pdf", "original");
    // These triggers make every insert and update of a document row fail, so the failure happens
    // after the file has been written.
    session_->exec("CREATE TRIGGER refuse BEFORE UPDATE ON documents BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    session_->exec("CREATE TRIGGER refuse_new BEFORE INSERT ON documents BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    try {
        s.store_document(DocumentCategory::INVOICE, "F-1", "new.pdf", "x");
        FAIL();
    } catch (const FileStorageError& e) {
        EXPECT_STREQ(e.what(), "Failed to save document metadata: disk says no");
    }
    EXPECT_FALSE(fs::exists(root() / "invoices/F-1/new.pdf"));
    // Replacing an existing document hits the update trigger. The old bytes must be restored, not
    // left overwritten.
    EXPECT_THROW(s.store_document(DocumentCategory::INVOICE, "F-1", "kept.pdf", "replacement"), FileStorageError);
    EXPECT_EQ(read("invoices/F-1/kept.pdf"), "original");
}

TEST_F(DocumentStoreTest, RetrieveAndDelete) {
    auto s = store();
    const Document doc = s.store_document(DocumentCategory::CONTRACT, "4", "c.pdf", "contract");
    auto [found, bytes] = s.retrieve_document(*doc.id);
    EXPECT_EQ(bytes, "contract");
    EXPECT_EQ(found.file_path, "contracts/4/c.pdf");

    // The file is removed without going through the store. Retrieval then raises FileReadError
    // naming the path and id, while the row is left in place.
    fs::remove(root() / "contracts/4/c.pdf");
    try {
        s.retrieve_document(*doc.id);
        FAIL();
    } catch (const FileReadError& e) {
        EXPECT_EQ(std::string(e.what()), "File not found on disk: contracts/4/c.pdf (document ID: " +
                                             std::to_string(*doc.id) + ")");
    }
    EXPECT_EQ(row_count(), 1) << "the row stays";
    // Deleting still succeeds without the file and removes the row. A later retrieval then reports
    // the document as not found rather than as a read error.
    EXPECT_TRUE(s.delete_document(*doc.id)) << "a missing file is no obstacle to deleting";
    EXPECT_EQ(row_count(), 0);
    try {
        s.retrieve_document(*doc.id);
        FAIL();
    } catch (const NotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "Document '" + std::to_string(*doc.id) + "' not found");
    }
}
