/*
 * Exercises TransactionRepository and TransactionDocumentRepository against a real business
 * database on disk. It covers batch saves, filtered and paged listing, month deletion, tags,
 * notes, categories, invoice and document links, and how a listed page gathers its relations. Each
 * test works through one Session from ActiveDatabaseManager. count opens its own connection, so it
 * sees only committed data. Documents and external invoices are inserted with raw SQL before a
 * test links to them.
 */
#include <gtest/gtest.h>

#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/transactions/transaction_repository.h"
#include "support/temp_dir.h"

using namespace quorvel;
using quorvel::testing::TempDir;

namespace {

// A real business database built by the production schema steps, with two bank accounts.
class TransactionRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // After switch_to the bank_accounts table exists, so a separate connection can add the two
        // accounts before any session is taken.
        manager_.switch_to(dir_.path() / "quorvel.db");
        db::Connection conn(dir_.path() / "quorvel.db");
        for (const char* iban : {"RO01ING", "RO02ING"})
            conn.exec(std::string("INSERT INTO bank_accounts (account_name, bank_name, bank_type, iban, created_at, "
                                  "updated_at) VALUES ('A', 'ING', 'ING Bank', '") +
                      iban + "', 'now', 'now')");
        session_ = manager_.get_session();
    }
    void TearDown() override {
        // The session is dropped first, so dispose runs with no session from the manager still
        // alive.
        session_.reset();
        manager_.dispose();
    }

    static BankTransaction tx(const std::string& date, double amount, const std::string& details,
                              std::optional<std::string> iban = "RO01ING") {
        // account_number is always RO01ING and only bank_account_iban varies, which is why
        // list_by_account finds nothing for RO02ING.
        StatementFields f;
        f.account_number = "RO01ING";
        f.processing_date = date;
        f.amount = amount;
        f.currency = "RON";
        f.transaction_details = details;
        BankTransaction t(f);
        t.bank_account_iban = std::move(iban);
        return t;
    }

    std::string count(const std::string& table) {
        db::Connection conn(dir_.path() / "quorvel.db");
        // COUNT is read back as text, so callers compare against strings such as "2".
        auto stmt = conn.prepare("SELECT COUNT(*) FROM " + table);
        stmt.step();
        return stmt.get_text(0);
    }

    static std::vector<std::string> dates(const std::vector<BankTransaction>& list) {
        std::vector<std::string> out;
        for (const auto& t : list) out.push_back(t.processing_date);
        return out;
    }

    TempDir dir_;
    db::ActiveDatabaseManager manager_;
    std::unique_ptr<db::Session> session_;
};

TEST_F(TransactionRepositoryTest, SaveBatchStoresEveryRowCommittedWithTagsAndAccount) {
    TransactionRepository repo(*session_);
    auto first = tx("2025-03-01", -10.5, "a");
    first.tags = {"rent", "fixed"};
    // The second row names an IBAN that has no bank_accounts row.
    const auto stored = repo.save_batch({first, tx("2025-03-02", 20, "b", "RO99UNKNOWN")});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].id && stored[1].id);
    EXPECT_EQ(count("bank_transactions"), "2") << "committed: visible to another connection";
    EXPECT_EQ(count("transaction_tags"), "2");

    auto back = repo.get_by_id(*stored[0].id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bank_account_iban, "RO01ING");
    EXPECT_EQ(back->tags, (std::set<std::string>{"fixed", "rent"}));
    // first itself never went through the repository, so its hash comes from building the
    // transaction, and the stored row keeps that same value.
    EXPECT_EQ(back->transaction_hash, first.transaction_hash);
    EXPECT_DOUBLE_EQ(back->amount, -10.5);
    EXPECT_FALSE(back->import_date.empty());

    // An IBAN naming no account: stored without one, found only by list_all.
    EXPECT_EQ(repo.get_by_id(*stored[1].id)->bank_account_iban, std::nullopt);
    EXPECT_EQ(repo.list_by_bank_account_iban("RO99UNKNOWN").size(), 0u);
    EXPECT_EQ(repo.list_all().size(), 2u);
    // An empty batch gives an empty result.
    EXPECT_TRUE(repo.save_batch({}).empty());
}

TEST_F(TransactionRepositoryTest, AFailureHalfwayLeavesNoRowOfTheBatch) {
    {
        auto& conn = *session_;
        // The trigger aborts only the row whose details are 'boom', the third of the batch, after
        // two rows have already gone in.
        conn.exec("CREATE TRIGGER fail_third BEFORE INSERT ON bank_transactions WHEN NEW.transaction_details = 'boom' "
                  "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
        session_->commit();
    }
    TransactionRepository repo(*session_);
    EXPECT_THROW(repo.save_batch({tx("2025-03-01", 1, "a"), tx("2025-03-02", 2, "b"), tx("2025-03-03", 3, "boom")}),
                 std::exception);
    // Even when the caller goes on and commits its own work, the batch is gone.
    session_->commit();
    // Zero rows even after the commit: the two inserted before the failure were undone by
    // save_batch itself, not merely left uncommitted.
    EXPECT_EQ(count("bank_transactions"), "0");
    EXPECT_EQ(repo.list_all().size(), 0u);
}

TEST_F(TransactionRepositoryTest, ListsFilterByTextDatesNewestFirstAndPage) {
    TransactionRepository repo(*session_);
    // Seven rows, all on RO01ING, given out of date order; one carries a time of day.
    repo.save_batch({tx("2025-03-05", 1, "a"), tx("2025-02-28", 2, "b"), tx("2025-03-31", 3, "c"),
                     tx("2025-03-01", 4, "d"), tx("2025-04-01", 5, "e"), tx("2025-03-10", 6, "f"),
                     tx("2025-03-31 10:00:00", 7, "time of day")});
    // Bounds compare as text: "2025-03-31 10:00:00" sorts after "2025-03-31", so it falls outside
    // a range ending on that day yet inside one starting there. Results run newest first, so limit
    // 2 with offset 2 skips 03-31 and 03-10.
    const struct {
        std::optional<std::string> from, to;
        int limit, offset;
        std::vector<std::string> expected;
    } cases[] = {
        {"2025-03-01", "2025-03-31", 100, 0, {"2025-03-31", "2025-03-10", "2025-03-05", "2025-03-01"}},
        {"2025-03-01", "2025-03-31", 2, 2, {"2025-03-05", "2025-03-01"}},
        {std::nullopt, "2025-02-28", 100, 0, {"2025-02-28"}},
        {"2025-03-31", std::nullopt, 100, 0, {"2025-04-01", "2025-03-31 10:00:00", "2025-03-31"}},
    };
    for (const auto& c : cases) {
        // The three listings must agree, since every row here has RO01ING as both account number
        // and IBAN.
        EXPECT_EQ(dates(repo.list_all({c.from, c.to, c.limit, c.offset})), c.expected);
        EXPECT_EQ(dates(repo.list_by_bank_account_iban("RO01ING", {c.from, c.to, c.limit, c.offset})), c.expected);
        EXPECT_EQ(dates(repo.list_by_account("RO01ING", {c.from, c.to, c.limit, c.offset})), c.expected);
    }
    EXPECT_TRUE(repo.list_by_account("RO02ING").empty());
}

TEST_F(TransactionRepositoryTest, DeletingAMonthTouchesOnlyThatAccountAndMonth) {
    TransactionRepository repo(*session_);
    // Only the 03-01 and 03-31 23:00 rows are on RO01ING in March. The April and February rows,
    // the RO02ING row and the row without an account must stay.
    auto stored = repo.save_batch({tx("2025-03-01", 1, "a"), tx("2025-03-31 23:00", 2, "b"), tx("2025-04-01", 3, "c"),
                                   tx("2025-02-28", 4, "d"), tx("2025-03-15", 5, "other account", "RO02ING"),
                                   tx("2025-03-15", 6, "no account", std::nullopt)});
    repo.add_tag(*stored[0].id, "paid");
    // Gives the first row, which will be deleted, a tag and an invoice link that must go with it.
    repo.link_invoice(*stored[0].id, std::nullopt, std::nullopt, std::nullopt);
    TransactionDocumentRepository docs(*session_);
    EXPECT_EQ(repo.delete_by_account_and_month("RO01ING", "2025-03"), 2);
    // An unknown account deletes nothing and raises no error.
    EXPECT_EQ(repo.delete_by_account_and_month("RO404", "2025-03"), 0);
    // Committed so that count, on its own connection, sees the deletion.
    session_->commit();
    EXPECT_EQ(dates(repo.list_all()), (std::vector<std::string>{"2025-04-01", "2025-03-15", "2025-03-15", "2025-02-28"}));
    EXPECT_EQ(count("transaction_tags"), "0");
    EXPECT_EQ(count("transaction_invoices"), "0");
}

TEST_F(TransactionRepositoryTest, AnnotationsAndLinks) {
    TransactionRepository repo(*session_);
    auto id = *repo.save_batch({tx("2025-03-01", 1, "a")}).front().id;
    EXPECT_TRUE(repo.add_tag(id, "paid"));
    EXPECT_FALSE(repo.add_tag(id, "paid")) << "a tag is kept once";
    // A tag for an id with no transaction gives false, not an exception.
    EXPECT_FALSE(repo.add_tag(id + 100, "paid"));
    EXPECT_EQ(count("transaction_tags"), "1");
    EXPECT_TRUE(repo.remove_tag(id, "paid"));
    EXPECT_FALSE(repo.remove_tag(id, "paid"));

    EXPECT_TRUE(repo.update_notes(id, "note"));
    EXPECT_FALSE(repo.update_notes(id + 100, "note"));
    // 7 is stored as given; the test adds no category row for it.
    EXPECT_TRUE(repo.update_category(id, 7));
    EXPECT_EQ(repo.get_by_id(id)->notes, "note");
    EXPECT_EQ(repo.get_by_id(id)->category_id, 7);
    EXPECT_TRUE(repo.update_category(id, std::nullopt));
    EXPECT_EQ(repo.get_by_id(id)->category_id, std::nullopt);

    {
        auto& conn = *session_;
        conn.exec("INSERT INTO external_invoices (counterpart_name, invoice_number, invoice_date, currency, amount, "
                  "created_at, updated_at) VALUES ('S', 'X-1', '2025-03-01T00:00:00', 'EUR', 10, 'n', 'n')");
    }
    // The last argument names the invoice just inserted, which is id 1 in a fresh table; the other
    // two targets stay empty.
    EXPECT_TRUE(repo.link_invoice(id, std::nullopt, std::nullopt, 1));
    EXPECT_TRUE(repo.link_invoice(id, std::nullopt, std::nullopt, 1));
    auto links = repo.list_linked_invoices(id);
    ASSERT_EQ(links.size(), 2u) << "the same pair may be linked twice";
    // Unlinking goes by the link's own id; a second try finds nothing and returns false.
    EXPECT_TRUE(repo.unlink_invoice_by_id(links[0].id));
    EXPECT_FALSE(repo.unlink_invoice_by_id(links[0].id));
    ASSERT_EQ(repo.get_by_id(id)->linked_invoices.size(), 1u);
    EXPECT_EQ(repo.get_by_id(id)->linked_invoices[0].external_invoice_id, 1);
    // Unlike add_tag with an unknown id, an invoice id with no row makes link_invoice throw.
    EXPECT_THROW(repo.link_invoice(id, 999, std::nullopt, std::nullopt), std::exception)
        << "a link must name an existing invoice";

    // Deleting the external invoice takes its links with it.
    session_->commit();
    // The delete runs through the same session after a commit, and the links vanish with their
    // invoice.
    session_->exec("DELETE FROM external_invoices");
    EXPECT_TRUE(repo.list_linked_invoices(id).empty());
}

TEST_F(TransactionRepositoryTest, SameStatementTwiceKeepsBothAndHashFindsTheOlder) {
    TransactionRepository repo(*session_);
    auto a = repo.save_batch({tx("2025-03-01", 1, "a")}).front();
    // save_batch does not skip a row whose hash already exists.
    auto b = repo.save_batch({tx("2025-03-01", 1, "a")}).front();
    EXPECT_EQ(a.transaction_hash, b.transaction_hash);
    // With two rows of one hash, get_by_hash returns the first one stored.
    EXPECT_EQ(repo.get_by_hash(a.transaction_hash)->id, a.id);
    // save returns the existing row for a known hash instead of inserting, so the count stays at
    // two.
    EXPECT_EQ(repo.save(tx("2025-03-01", 1, "a")).id, a.id) << "save keeps one row per hash";
    EXPECT_EQ(count("bank_transactions"), "2");
}

TEST_F(TransactionRepositoryTest, DocumentLinks) {
    {
        auto& conn = *session_;
        conn.exec("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, mime_type, "
                  "created_at, updated_at) VALUES ('statement', '2025-03', 'a.pdf', 'pdf', 'p/a.pdf', 1, 'x', 'n', 'n')");
    }
    TransactionRepository repo(*session_);
    TransactionDocumentRepository docs(*session_);
    auto id = *repo.save_batch({tx("2025-03-01", 1, "a")}).front().id;
    // Document 1 is the row inserted above into a fresh documents table.
    docs.attach_document(id, 1);
    EXPECT_TRUE(docs.is_attached(id, 1));
    EXPECT_EQ(docs.list_document_ids_for_transaction(id), std::vector<std::int64_t>{1});
    EXPECT_EQ(docs.list_transactions_for_document(1), std::vector<std::int64_t>{id});
    // get_by_id fills document_ids from the same link table.
    EXPECT_EQ(repo.get_by_id(id)->document_ids, std::vector<std::int64_t>{1});
    EXPECT_TRUE(docs.detach_document(id, 1));
    // Detaching a link that is gone returns false.
    EXPECT_FALSE(docs.detach_document(id, 1));
}

// Relations of a whole page come from one query per kind: each transaction gets its own rows,
// in the order they were made, and rows of transactions outside the page stay out. Pages of
// ids close together and far apart are read differently; both are checked.
TEST_F(TransactionRepositoryTest, APageCarriesEachTransactionsOwnTagsDocumentsAndLinks) {
    // Documents 1 to 4 and invoices 1 and 2, numbered by insertion into empty tables.
    for (int d = 1; d <= 4; ++d)
        session_->exec("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, "
                       "mime_type, created_at, updated_at) VALUES ('statement', '2025-03', 'd" + std::to_string(d) +
                       ".pdf', 'pdf', 'p/d" + std::to_string(d) + ".pdf', 1, 'x', 'n', 'n')");
    session_->exec("INSERT INTO external_invoices (counterpart_name, invoice_number, invoice_date, currency, amount, "
                   "created_at, updated_at) VALUES ('S', 'X-1', '2025-03-01T00:00:00', 'EUR', 10, 'n', 'n'), "
                   "('S', 'X-2', '2025-03-02T00:00:00', 'EUR', 20, 'n', 'n')");
    TransactionRepository repo(*session_);
    TransactionDocumentRepository docs(*session_);
    auto stored = repo.save_batch({tx("2025-03-03", 1, "a"), tx("2025-03-02", 2, "b"), tx("2025-02-01", 3, "outside")});
    std::vector<BankTransaction> fillers;
    // Forty fillers dated 2024 are saved between outside and far, so far's id lies well away from
    // a and b while its page still holds a.
    for (int i = 0; i < 40; ++i) fillers.push_back(tx("2024-01-01", i, "filler " + std::to_string(i)));
    repo.save_batch(std::move(fillers));
    const auto a = *stored[0].id, b = *stored[1].id, outside = *stored[2].id;
    const auto far = *repo.save_batch({tx("2025-03-04", 4, "far")}).front().id;
    // Interleaved, so that storage order differs from grouping by transaction.
    docs.attach_document(b, 3);
    docs.attach_document(a, 2);
    docs.attach_document(outside, 4);
    docs.attach_document(far, 4);
    docs.attach_document(b, 1);
    repo.link_invoice(b, std::nullopt, std::nullopt, 2);
    // outside has relations of every kind, but its 2025-02-01 date keeps it off both pages, and
    // none of its rows may appear there.
    repo.link_invoice(outside, std::nullopt, std::nullopt, 1);
    repo.link_invoice(far, std::nullopt, std::nullopt, 1);
    repo.link_invoice(b, std::nullopt, std::nullopt, 1);
    repo.add_tag(a, "paid");
    repo.add_tag(outside, "rent");
    repo.add_tag(far, "late");
    repo.add_tag(a, "fixed");

    struct Expected {
        std::int64_t id;
        std::set<std::string> tags;
        std::vector<std::int64_t> documents;
        std::vector<std::int64_t> linked_external_invoices;
    };
    // Pages run newest first: a (03-03) before b (03-02), and far (03-04) before a.
    const struct {
        const char *from, *to;
        std::vector<Expected> page;
    } cases[] = {
        {"2025-03-02", "2025-03-03", {{a, {"fixed", "paid"}, {2}, {}}, {b, {}, {3, 1}, {2, 1}}}},  // close together
        {"2025-03-03", "2025-03-04", {{far, {"late"}, {4}, {1}}, {a, {"fixed", "paid"}, {2}, {}}}},  // far apart
    };
    for (int round = 0; round < 2; ++round) {  // the second time on statements kept from the first
        for (const auto& c : cases) {
            auto page = repo.list_by_bank_account_iban("RO01ING", {c.from, c.to, 100, 0});
            ASSERT_EQ(page.size(), c.page.size()) << c.from;
            for (size_t i = 0; i < page.size(); ++i) {
                const auto& want = c.page[i];
                EXPECT_EQ(page[i].id, want.id) << c.from;
                EXPECT_EQ(page[i].tags, want.tags) << c.from << " " << want.id;
                EXPECT_EQ(page[i].document_ids, want.documents) << c.from << " " << want.id;
                std::vector<std::int64_t> linked;
                for (const auto& link : page[i].linked_invoices) {
                    EXPECT_EQ(link.transaction_id, want.id);
                    // A link without an external invoice id would show up as 0 and fail the
                    // comparison.
                    linked.push_back(link.external_invoice_id.value_or(0));
                }
                EXPECT_EQ(linked, want.linked_external_invoices) << c.from << " " << want.id;
                EXPECT_EQ(page[i].bank_account_iban, "RO01ING");
            }
        }
    }
}

}  // namespace
