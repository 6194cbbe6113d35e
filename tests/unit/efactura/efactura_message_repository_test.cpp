/*
 * Runs EFacturaMessageRepository against a fresh database file. Each repository call runs in its
 * own committed session, as one request would. The tests cover what an upsert keeps from the first
 * write and what it updates, and that update refuses an unknown message. They also cover the
 * newest-first order of the list queries and their filters, tag handling, and the removal of tags
 * along with their message. Messages are keyed by request id, while tags are attached by message
 * id.
 */
#include <gtest/gtest.h>

#include "application/errors/errors.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/efactura/efactura_message_repository.h"
#include "support/temp_dir.h"

using namespace quorvel;

namespace {

// Dereferences the parsed optional; only valid texts are passed in.
LocalDateTime at(const std::string& text) { return *LocalDateTime::parse(text); }

// request_id becomes "req-n" and message_id "msg-n", so tests use the first for lookups by id and
// the second for tags.
EFacturaMessage message(const std::string& n, const std::string& created, const std::string& type = "FACTURA PRIMITA") {
    EFacturaMessage m;
    m.request_id = "req-" + n;
    m.message_id = "msg-" + n;
    m.creation_date = at(created);
    m.seller_fiscal_code = "111";
    m.beneficiary_fiscal_code = "222";
    m.message_type = type;
    m.fetched_at = at("2026-12-01T08:00:00");
    return m;
}

// The repository over a real business database, one session per "request".
class EFacturaMessages : public ::testing::Test {
protected:
    // Each test gets a new database under its own temporary directory, so no rows carry over
    // between tests.
    void SetUp() override { manager_.switch_to(dir_.path() / "quorvel.db"); }

    // Opens a session, runs f on a repository over it, commits with finish(true) and returns f's
    // result. f must return a value, hence the `return 0` in lambdas that only write. If f throws,
    // finish is not reached and the exception reaches the caller.
    template <typename F>
    auto with_repository(F f) {
        auto session = manager_.get_session();
        EFacturaMessageRepository repository(*session);
        auto out = f(repository);
        session->finish(true);
        return out;
    }

    // Keeps the request ids in the order returned, so the tests compare order as well as content.
    static std::vector<std::string> ids(const std::vector<EFacturaMessage>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(m.request_id);
        return out;
    }

    quorvel::testing::TempDir dir_;
    db::ActiveDatabaseManager manager_;
};

}  // namespace

TEST_F(EFacturaMessages, UpsertKeepsWhatTheListSaidAndUpdatesOnlyTheState) {
    auto first = message("1", "2025-09-23T18:32:00");
    EXPECT_EQ(with_repository([&](auto& r) { return r.upsert(first); }), first) << "read back as written";

    // This changes both the fields that came from the list (seller, creation date) and the state
    // fields. The second upsert is expected to keep only the state changes.
    auto again = first;
    again.seller_fiscal_code = "999";
    again.creation_date = at("2020-01-01T00:00:00");
    // Fractional seconds are stored too: the .250000 value must read back equal.
    again.fetched_at = at("2026-12-02T09:30:00.250000");
    again.mark_as_downloaded();
    again.xml_hash = std::string(64, 'a');
    again.total_amount = 1234.56;
    again.currency = "RON";
    again.invoice_number = "QV/26-0001";
    const auto stored = with_repository([&](auto& r) { return r.upsert(again); });
    EXPECT_EQ(stored.seller_fiscal_code, "111") << "the list's fields stay as first stored";
    EXPECT_EQ(stored.creation_date, first.creation_date);
    EXPECT_EQ(stored.fetched_at, again.fetched_at);
    EXPECT_EQ(stored.status, MessageStatus::DOWNLOADED);
    EXPECT_EQ(stored.processed_at, again.processed_at);
    EXPECT_EQ(stored.total_amount, 1234.56);
    EXPECT_EQ(stored.invoice_number, "QV/26-0001");
    EXPECT_TRUE(with_repository([](auto& r) { return r.exists("req-1"); }));
    EXPECT_FALSE(with_repository([](auto& r) { return r.exists("req-2"); }));
    EXPECT_EQ(with_repository([](auto& r) { return r.get_by_invoice_number("QV/26-0001"); })->request_id, "req-1");
    EXPECT_EQ(with_repository([](auto& r) { return r.get_by_message_id("msg-1"); })->request_id, "req-1");
}

TEST_F(EFacturaMessages, UpdateSavesStateAndParsedFieldsOfAStoredMessageOnly) {
    with_repository([](auto& r) { return r.upsert(message("1", "2025-09-23T18:32:00")); });
    auto m = *with_repository([](auto& r) { return r.get_by_id("req-1"); });
    m.mark_as_error("XML unreadable");
    m.currency = "EUR";
    // message_type is not among the fields that update writes, so the stored value stays "FACTURA
    // PRIMITA".
    m.message_type = "changed";  // not a field update writes
    const auto stored = with_repository([&](auto& r) { return r.update(m); });
    EXPECT_EQ(stored.status, MessageStatus::ERROR);
    EXPECT_EQ(stored.error_message, "XML unreadable");
    EXPECT_EQ(stored.currency, "EUR");
    EXPECT_EQ(stored.message_type, "FACTURA PRIMITA");

    auto unknown = message("9", "2025-09-23T18:32:00");
    try {
        with_repository([&](auto& r) { return r.update(unknown); });
        FAIL() << "an unknown message must not be updated";
    } catch (const InvalidValueError& e) {
        // An update of a request id that was never stored throws instead of inserting.
        EXPECT_STREQ(e.what(), "Message with ID req-9 not found");
    }
}

// Created a on 10 Jan, c on 1 Feb, b on 5 Mar, so newest first is b, c, a. Only c is downloaded
// and has its parsed fields.
TEST_F(EFacturaMessages, ListsAreNewestFirstAndFilter) {
    with_repository([](auto& r) {
        r.upsert(message("a", "2025-01-10T09:00:00"));
        r.upsert(message("b", "2025-03-05T12:00:00", "ERORI FACTURA"));
        auto c = message("c", "2025-02-01T23:59:00", "FACTURA TRIMISA");
        c.mark_as_downloaded();
        c.xml_hash = "h";
        c.total_amount = 10;
        c.currency = "RON";
        c.invoice_number = "F1";
        r.upsert(c);
        r.add_tag("msg-a", "platita");
        // Adding the same tag twice leaves one tag.
        r.add_tag("msg-a", "platita");
        r.add_tag("msg-b", "de verificat");
        return 0;
    });
    EXPECT_EQ(ids(with_repository([](auto& r) { return r.list_all(); })),
              (std::vector<std::string>{"req-b", "req-c", "req-a"}));
    // (1, 1) skips one row and returns one, giving the second newest, req-c.
    EXPECT_EQ(ids(with_repository([](auto& r) { return r.list_all(1, 1); })), std::vector<std::string>{"req-c"});
    EXPECT_EQ(ids(with_repository([](auto& r) { return r.list_by_status(MessageStatus::NEW); })),
              (std::vector<std::string>{"req-b", "req-a"}));
    // a and b lack the parsed fields that c has, so they are the ones listed as missing data.
    EXPECT_EQ(ids(with_repository([](auto& r) { return r.list_with_missing_data(); })),
              (std::vector<std::string>{"req-b", "req-a"}));
    EXPECT_EQ(with_repository([](auto& r) { return r.get_by_id("req-a"); })->tags, std::set<std::string>{"platita"});

    struct Case {
        std::optional<std::string> type;
        std::vector<std::string> tags;
        std::optional<std::string> from, to;
        std::vector<std::string> expected;
    };
    // Several tags match any of them; type and tag together must both match, so the last case
    // finds nothing. Bounds are inclusive: c at 23:59 matches a "to" of 23:59. A date-only "to"
    // covers its whole day, and a date-only "from" starts at midnight, so a at 09:00 on 10 Jan is
    // included.
    const Case cases[] = {
        {"ERORI FACTURA", {}, {}, {}, {"req-b"}},
        {{}, {"platita", "de verificat"}, {}, {}, {"req-b", "req-a"}},
        {{}, {}, "2025-02-01T00:00:00", "2025-02-01T23:59:00", {"req-c"}},
        {{}, {}, "2025-01-10", {}, {"req-b", "req-c", "req-a"}},
        {{}, {}, {}, "2025-02-01", {"req-c", "req-a"}},
        {"FACTURA PRIMITA", {"de verificat"}, {}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(with_repository([&](auto& r) { return r.list_filtered(c.type, c.tags, c.from, c.to); })),
                  c.expected);

    with_repository([](auto& r) {
        r.remove_tag("msg-a", "platita");
        // Removing a tag the message does not have is not an error.
        r.remove_tag("msg-a", "absent");
        return 0;
    });
    EXPECT_TRUE(with_repository([](auto& r) { return r.get_by_id("req-a"); })->tags.empty());
}

TEST_F(EFacturaMessages, TagsGoWithTheirMessage) {
    with_repository([](auto& r) {
        r.upsert(message("a", "2025-01-10T09:00:00"));
        r.add_tag("msg-a", "platita");
        return 0;
    });
    auto session = manager_.get_session();
    // Deletes the row with raw SQL, bypassing the repository, then expects no tag rows to remain.
    session->prepare("DELETE FROM efactura_messages WHERE request_id = 'req-a'").run();
    auto count = session->prepare("SELECT COUNT(*) FROM efactura_message_tags");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.get_int(0), 0);
    session->finish(true);
}
