/*
 * Exercises the invoice repository against a real database file in a temporary directory, created
 * through the active database manager. The fixture seeds one client and two invoice series before
 * each test. Its helpers build invoices that convert from EUR to RON at 4.97, so stored totals can
 * be checked against hand-worked numbers. The tests cover how line items are renumbered, stored
 * versus read totals, ordering and paging, combined filters, refusal of missing rows, the series
 * counter, and what a delete removes with it.
 */
#include "persistence/repositories/invoices/invoice_repository.h"

#include <gtest/gtest.h>

#include "application/errors/errors.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/clients/client_repository.h"
#include "persistence/repositories/invoice_series/invoice_series_repository.h"
#include "support/temp_dir.h"

using namespace quorvel;
using quorvel::testing::TempDir;

namespace {

// A real business database built by the production schema steps.
class InvoiceRepositoryTest : public ::testing::Test {
protected:
    // Opens a fresh database, takes one session from it, then stores the client and both series
    // that every test's invoices refer to; later steps rely on these ids.
    void SetUp() override {
        manager_.switch_to(dir_.path() / "quorvel.db");
        session_ = manager_.get_session();
        client_id_ = ClientRepository(*session_).save(Client::create("Acme", "Str. Lunga 1", 0.0, "EUR", 30)).id;
        InvoiceSeriesRepository series(*session_);
        series_id_ = series.create(InvoiceSeries::create("Main", "A")).id;
        other_series_id_ = series.create(InvoiceSeries::create("Other", "B")).id;
    }
    // Releases the session before disposing of the manager, the reverse of the order SetUp
    // acquired them.
    void TearDown() override {
        session_.reset();
        manager_.dispose();
    }

    Invoice make(const std::string& number, LocalDateTime issue, std::vector<InvoiceLineItem> items = {}) {
        // The default single line, 10 × 85.0 = 850 net with 0.19 VAT = 161.5, gives 1011.5 in EUR;
        // the totals tests rely on these figures.
        if (items.empty()) items = {InvoiceLineItem("a", 10, 85.0, "hours", 0.19)};
        return Invoice::create({.invoice_number = number,
                                .client_id = client_id_,
                                .invoice_series_id = series_id_,
                                .issue_date = issue,
                                .client_currency = "EUR",
                                .invoice_currency = "RON",
                                .exchange_rate = 4.97,
                                .items = std::move(items),
                                .bank_account_iban = "RO49"});
    }
    // Builds midnight on 2025-01-d, then sets the hour, so two invoices can share a day while
    // differing in time.
    static LocalDateTime day(int d, int hour = 0) {
        auto t = *LocalDateTime::from_date(2025, 1, d);
        t.hour = hour;
        return t;
    }
    // Keeps only the numbers, in the order the repository returned them, so whole lists can be
    // compared.
    std::vector<std::string> numbers(const std::vector<InvoiceSummary>& list) {
        std::vector<std::string> out;
        for (const auto& s : list) out.push_back(s.invoice_number);
        return out;
    }

    TempDir dir_;
    db::ActiveDatabaseManager manager_;
    std::unique_ptr<db::Session> session_;
    int64_t client_id_ = 0, series_id_ = 0, other_series_id_ = 0;
};

TEST_F(InvoiceRepositoryTest, LinesKeepTheirOrderAndRenumberOnSave) {
    InvoiceRepository repo(*session_);
    auto inv = repo.save(make(
        "A-1", day(1), {InvoiceLineItem("A", 1, 1), InvoiceLineItem("B", 2, 1), InvoiceLineItem("C", 3, 1)}));
    EXPECT_GT(inv.id, 0);
    EXPECT_EQ(inv.client_name, "Acme");
    ASSERT_EQ(inv.items.size(), 3u);
    EXPECT_EQ(inv.items[2].description(), "C");

    inv.items.erase(inv.items.begin() + 1);
    inv.invoice_series_id = other_series_id_;  // never changes after creation
    repo.save(inv);
    // Reads the raw stored row, not the domain invoice, so line numbers and the stored series id
    // can be checked directly.
    auto row = repo.get_by_id_db(inv.id);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->items.size(), 2u);
    EXPECT_EQ(row->items[0].line_number, 1);
    EXPECT_EQ(row->items[0].description, "A");
    EXPECT_EQ(row->items[1].line_number, 2);
    EXPECT_EQ(row->items[1].description, "C");
    EXPECT_EQ(row->invoice_series_id, series_id_);
}

TEST_F(InvoiceRepositoryTest, StoredTotalsAreConvertedReadTotalsAreNot) {
    InvoiceRepository repo(*session_);
    auto inv = repo.save(make("A-1", day(1)));
    auto row = repo.get_by_id_db(inv.id);
    // Stored totals are converted into the invoice currency: 850 × 4.97 = 4224.5, 161.5 × 4.97 =
    // 802.655, rounded to 802.66, and the total is 5027.16.
    EXPECT_EQ(row->subtotal, 4224.5);
    EXPECT_EQ(row->total_vat, 802.66);
    EXPECT_EQ(row->total_amount, 5027.16);
    // The domain invoice recomputes its total from the line items, so it shows the unconverted
    // 1011.5.
    auto read = repo.get_by_id(inv.id);
    EXPECT_EQ(read->total_amount().to_double(), 1011.5);

    // When the invoice currency matches the client currency, no rate is applied, and the stored
    // total is the same 1011.5.
    auto same = make("A-2", day(1));
    same.invoice_currency = "EUR";
    EXPECT_EQ(repo.get_by_id_db(repo.save(same).id)->total_amount, 1011.5);
}

TEST_F(InvoiceRepositoryTest, NewestFirstThenByCreationTime) {
    InvoiceRepository repo(*session_);
    repo.save(make("A-1", day(5)));
    repo.save(make("A-2", day(9)));
    repo.save(make("A-3", day(5)));  // same day as A-1, created later
    repo.save(make("A-4", day(1)));
    std::vector<std::string> all;
    // Newest issue date comes first, and a tie falls back to creation order with the later one
    // first, so A-3 comes before A-1.
    for (const auto& inv : repo.get_all()) all.push_back(inv.invoice_number);
    EXPECT_EQ(all, (std::vector<std::string>{"A-2", "A-3", "A-1", "A-4"}));
    // With arguments 2 and 1, the result is two rows led by A-3, the second row of the full order.
    EXPECT_EQ(repo.get_all(2, 1).size(), 2u);
    EXPECT_EQ(repo.get_all(2, 1)[0].invoice_number, "A-3");
    EXPECT_EQ(numbers(repo.get_by_client(client_id_)),
              (std::vector<std::string>{"A-2", "A-3", "A-1", "A-4"}));
    // An unknown client yields an empty list rather than an error.
    EXPECT_TRUE(repo.get_by_client(client_id_ + 100).empty());
}

TEST_F(InvoiceRepositoryTest, FiltersCombine) {
    InvoiceRepository repo(*session_);
    auto paid_sent = make("P-S", day(10));
    paid_sent.add_tag(InvoiceTags::PAID);
    paid_sent.add_tag(InvoiceTags::SENT);
    repo.save(paid_sent);
    auto paid = make("P", day(10, 14));  // that day, with a time of day
    paid.add_tag(InvoiceTags::PAID);
    repo.save(paid);
    auto incoming = make("IN", day(11));
    incoming.direction = InvoiceDirection::INCOMING;
    incoming.source = InvoiceSource::EXTERNAL;
    repo.save(incoming);

    // Each case lists the expected numbers newest first. A date_to of day 10 is midnight, so P at
    // 14:00 falls outside it. A from of 12:00 drops P-S. Giving several tags requires all of them,
    // and fields given together must all match.
    const struct {
        const char* name;
        InvoiceFilter filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"none", {}, {"IN", "P", "P-S"}},
        {"both tags", {.tags = {InvoiceTags::PAID, InvoiceTags::SENT}}, {"P-S"}},
        {"one tag", {.tags = {InvoiceTags::PAID}}, {"P", "P-S"}},
        {"chosen day only", {.date_from = day(10), .date_to = day(10)}, {"P-S"}},
        {"from", {.date_from = day(10, 12)}, {"IN", "P"}},
        {"direction", {.direction = InvoiceDirection::INCOMING}, {"IN"}},
        {"source", {.source = InvoiceSource::LOCAL_CREATED}, {"P", "P-S"}},
        {"nothing matches", {.direction = InvoiceDirection::INCOMING, .tags = {InvoiceTags::PAID}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers(repo.get_all_filtered(c.filter)), c.expected) << c.name;

    // Only P-S is tagged SENT; its summary carries the converted stored total, the joined client
    // name, and the paid tag.
    auto summary = repo.get_all_filtered({.tags = {InvoiceTags::SENT}}).at(0);
    EXPECT_EQ(summary.total_amount, 5027.16);
    EXPECT_EQ(summary.client_name, "Acme");
    EXPECT_TRUE(summary.is_paid());
}

TEST_F(InvoiceRepositoryTest, MissingRowsAreAbsentOrRefused) {
    InvoiceRepository repo(*session_);
    EXPECT_FALSE(repo.get_by_id(12345));
    EXPECT_FALSE(repo.get_by_number("nope"));
    // Deleting an id that is not stored reports false instead of throwing.
    EXPECT_FALSE(repo.delete_invoice(12345));
    auto ghost = make("G-1", day(1));
    ghost.id = 12345;
    // Saving with an id that has no stored row is refused with the id in the message, rather than
    // inserted.
    try {
        repo.save(ghost);
        FAIL() << "saved a missing invoice";
    } catch (const InvalidValueError& e) {
        EXPECT_STREQ(e.what(), "Invoice with id 12345 not found");
    }
    // A default-constructed row matches nothing stored, so update reports false.
    InvoiceModel row;
    EXPECT_FALSE(repo.update(row));
}

// A new series starts at 1, so the first increment returns 2; the other series keeps its own
// counter.
TEST_F(InvoiceRepositoryTest, CounterRisesByOneAndReturnsTheNewValue) {
    InvoiceSeriesRepository series(*session_);
    EXPECT_EQ(series.increment_counter(series_id_), 2);
    EXPECT_EQ(series.increment_counter(series_id_), 3);
    EXPECT_EQ(series.get_by_id(series_id_)->counter, 3);
    EXPECT_EQ(series.get_by_id(other_series_id_)->counter, 1);
}

}  // namespace

namespace {

TEST_F(InvoiceRepositoryTest, DeleteTakesLinesTagsAndPaymentLinksWithIt) {
    // Two stored transactions for the links to point at.
    session_->exec("INSERT INTO bank_transactions (id, transaction_hash, account_number, processing_date, amount, "
                   "currency, import_date, created_at, updated_at) VALUES (7, 'h', 'RO1', '2025-01-01', 1, 'RON', "
                   "'n', 'n', 'n'), (8, 'h', 'RO1', '2025-01-01', 1, 'RON', 'n', 'n', 'n')");
    InvoiceRepository repo(*session_);
    auto keep = repo.save(make("K-1", day(1)));
    auto gone = repo.save(make("G-1", day(2)));
    // Placeholders bind in order, linking transaction 7 to the deleted invoice and 8 to the kept
    // one.
    session_->prepare("INSERT INTO transaction_invoices (invoice_id, transaction_id, created_at, updated_at) "
                      "VALUES (?, 7, 'n', 'n'), (?, 8, 'n', 'n')")
        .bind_all(gone.id, keep.id)
        .run();
    EXPECT_TRUE(repo.delete_invoice(gone.id));
    // The second delete finds nothing left and reports false.
    EXPECT_FALSE(repo.delete_invoice(gone.id));
    // Steps the query once and reads its first column, which suits a single COUNT(*).
    auto count = [&](const std::string& sql) {
        auto stmt = session_->prepare(sql);
        stmt.step();
        return stmt.get_int(0);
    };
    // Only the kept invoice's link remains; the deleted invoice's lines and tags are gone as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM transaction_invoices"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_items WHERE invoice_id = " + std::to_string(gone.id)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_tags WHERE invoice_id = " + std::to_string(gone.id)), 0);
    EXPECT_TRUE(repo.get_by_id(keep.id));
}

}  // namespace
