/*
 * Stores e-Factura messages and their tags in SQLite-style tables and reads them back as
 * EFacturaMessage values. Every read goes through select, which builds the query from a shared
 * column list, binds the caller's text values followed by limit and offset, and then fills tags in
 * one extra query through load_tags. upsert and update commit and then reread the row through
 * get_by_id, so callers get what was stored. add_tag and remove_tag touch only the tag table and
 * leave committing to the session.
 */
#include "persistence/repositories/efactura/efactura_message_repository.h"

#include <map>

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

// The column order here is the index order read_row uses and the bind order upsert uses, so adding
// or moving a column means changing all three together.
constexpr const char* kColumns =
    "request_id, message_id, creation_date, seller_fiscal_code, beneficiary_fiscal_code, message_type, status, "
    "fetched_at, processed_at, error_message, xml_hash, total_amount, currency, invoice_number";

// Text that does not parse becomes a default LocalDateTime instead of throwing, so one bad stored
// timestamp does not stop a whole list from loading.
LocalDateTime stored_time(const std::string& text) {
    return LocalDateTime::parse(text).value_or(LocalDateTime{});
}

// Column indexes follow kColumns; the tags field is left empty here and is filled later by
// load_tags.
EFacturaMessage read_row(const db::Statement& stmt) {
    EFacturaMessage m;
    m.request_id = stmt.get_text(0);
    m.message_id = stmt.get_text(1);
    m.creation_date = stored_time(stmt.get_text(2));
    m.seller_fiscal_code = stmt.get_text(3);
    m.beneficiary_fiscal_code = stmt.get_text(4);
    m.message_type = stmt.get_text(5);
    // A status string that is not recognised reads as NEW.
    m.status = message_status_from(stmt.get_text(6)).value_or(MessageStatus::NEW);
    m.fetched_at = stored_time(stmt.get_text(7));
    // processed_at stays unset when the column is NULL and is only parsed when text is present.
    if (auto processed = stmt.get_optional_text(8)) m.processed_at = stored_time(*processed);
    m.error_message = stmt.get_optional_text(9);
    m.xml_hash = stmt.get_optional_text(10);
    m.total_amount = stmt.get_optional_double(11);
    m.currency = stmt.get_optional_text(12);
    m.invoice_number = stmt.get_optional_text(13);
    return m;
}

// An unset time binds as NULL, and a set one in the stored text form.
std::optional<std::string> db_time(const std::optional<LocalDateTime>& t) {
    return t ? std::optional<std::string>(t->to_db()) : std::nullopt;
}

}  // namespace

// where_and_order is pasted into the SQL as written, so it must come from code and not from user
// input; user values go in texts.
std::vector<EFacturaMessage> EFacturaMessageRepository::select(const std::string& where_and_order,
                                                               const std::vector<std::string>& texts, int limit,
                                                               int offset) {
    auto stmt = session_.prepare(std::string("SELECT ") + kColumns + " FROM efactura_messages " + where_and_order +
                                 " LIMIT ? OFFSET ?");
    // Placeholders are numbered from 1: the texts take 1 to n, then limit takes n+1 and offset
    // n+2. For get_by_id that is the request id at 1, the limit 1 at 2 and the offset 0 at 3.
    int i = 0;
    for (const auto& text : texts) stmt.bind(++i, text);
    stmt.bind(++i, limit);
    stmt.bind(++i, offset);
    std::vector<EFacturaMessage> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    // Tags are loaded for the whole page in one query rather than one query per message.
    load_tags(out);
    return out;
}

void EFacturaMessageRepository::load_tags(std::vector<EFacturaMessage>& messages) {
    // An empty page needs no tag query at all.
    if (messages.empty()) return;
    // Maps each message id to its place in the caller's vector. The vector is not resized while
    // this runs, so the pointers stay valid.
    std::map<std::string, EFacturaMessage*> by_id;
    std::string sql = "SELECT message_id, tag_name FROM efactura_message_tags WHERE message_id IN (";
    for (size_t i = 0; i < messages.size(); ++i) {
        // One placeholder per message, for example "IN (?, ?, ?)" for three messages.
        sql += i == 0 ? "?" : ", ?";
        by_id[messages[i].message_id] = &messages[i];
    }
    auto stmt = session_.prepare(sql + ")");
    // Binding follows the same order in which the placeholders were written, starting at 1.
    for (size_t i = 0; i < messages.size(); ++i) stmt.bind(static_cast<int>(i + 1), messages[i].message_id);
    while (stmt.step()) by_id[stmt.get_text(0)]->tags.insert(stmt.get_text(1));
}

// Looks up a message by its request id, which is also the conflict key upsert uses.
std::optional<EFacturaMessage> EFacturaMessageRepository::get_by_id(const std::string& request_id) {
    auto rows = select("WHERE request_id = ?", {request_id}, 1, 0);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<EFacturaMessage> EFacturaMessageRepository::get_by_message_id(const std::string& message_id) {
    auto rows = select("WHERE message_id = ?", {message_id}, 1, 0);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// Newest first by creation date; the offset is always 0.
std::vector<EFacturaMessage> EFacturaMessageRepository::list_by_status(MessageStatus status, int limit) {
    return select("WHERE status = ? ORDER BY creation_date DESC", {message_status_value(status)}, limit, 0);
}

std::vector<EFacturaMessage> EFacturaMessageRepository::list_all(int limit, int offset) {
    return select("ORDER BY creation_date DESC", {}, limit, offset);
}

std::vector<EFacturaMessage> EFacturaMessageRepository::list_filtered(const std::optional<std::string>& message_type,
                                                                      const std::vector<std::string>& tags,
                                                                      const std::optional<std::string>& date_from,
                                                                      const std::optional<std::string>& date_to,
                                                                      int limit, int offset) {
    // Starting from an always-true condition lets every optional filter below be appended with "
    // AND ..." in the same way.
    std::string where = "WHERE 1 = 1";
    // Values are pushed in the same order as their placeholders: message type, date from, date to,
    // then tags.
    std::vector<std::string> texts;
    if (message_type) {
        where += " AND message_type = ?";
        texts.push_back(*message_type);
    }
    // Bounds are compared in the stored form; a day alone as the upper bound takes in all of it.
    auto as_stored = [](const std::string& iso, bool upper) {
        // Input that does not parse throws InvalidValueError, so a bad filter is rejected rather
        // than ignored.
        auto t = LocalDateTime::parse(iso);
        if (!t) throw InvalidValueError("Invalid date: " + iso);
        // A 10-character day-only upper bound such as YYYY-MM-DD is widened to 23:59:59.999999 on
        // that day, so messages later that day still match.
        if (upper && iso.size() == 10) *t = LocalDateTime{t->year, t->month, t->day, 23, 59, 59, 999'999};
        return t->to_db();
    };
    if (date_from) {
        where += " AND creation_date >= ?";
        texts.push_back(as_stored(*date_from, false));
    }
    if (date_to) {
        where += " AND creation_date <= ?";
        texts.push_back(as_stored(*date_to, true));
    }
    // A message matches when it carries any of the given tags, not all of them.
    if (!tags.empty()) {
        where += " AND message_id IN (SELECT message_id FROM efactura_message_tags WHERE tag_name IN (";
        for (size_t i = 0; i < tags.size(); ++i) {
            where += i == 0 ? "?" : ", ?";
            texts.push_back(tags[i]);
        }
        where += "))";
    }
    // The ordering is added after all filters so that it follows the WHERE clause.
    return select(where + " ORDER BY creation_date DESC", texts, limit, offset);
}

EFacturaMessage EFacturaMessageRepository::upsert(const EFacturaMessage& m) {
    // The same now value fills both created_at and updated_at; on conflict only updated_at is
    // taken from it.
    const std::string now = now_local_iso();
    // On a request_id conflict only the status, processing, hash, amount, currency, invoice and
    // updated_at columns are overwritten; message_id, creation_date, both fiscal codes,
    // message_type and created_at keep their first stored values.
    session_
        .prepare(std::string("INSERT INTO efactura_messages (") + kColumns +
                 ", created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT(request_id) DO UPDATE SET status = excluded.status, "
                 "processed_at = excluded.processed_at, error_message = excluded.error_message, "
                 "fetched_at = excluded.fetched_at, xml_hash = excluded.xml_hash, "
                 "total_amount = excluded.total_amount, currency = excluded.currency, "
                 "invoice_number = excluded.invoice_number, updated_at = excluded.updated_at")
        .bind_all(m.request_id, m.message_id, m.creation_date.to_db(), m.seller_fiscal_code,
                  m.beneficiary_fiscal_code, m.message_type, message_status_value(m.status), m.fetched_at.to_db(),
                  db_time(m.processed_at), m.error_message, m.xml_hash, m.total_amount, m.currency,
                  m.invoice_number, now, now)
        .run();
    // Committed before the reread, so the returned copy reflects the stored row.
    session_.commit();
    // The dereference assumes the row just written can be read back by its request id.
    return *get_by_id(m.request_id);
}

EFacturaMessage EFacturaMessageRepository::update(const EFacturaMessage& m) {
    // fetched_at and the identifying columns are not touched by update; only upsert can change
    // fetched_at.
    session_
        .prepare("UPDATE efactura_messages SET status = ?, processed_at = ?, error_message = ?, xml_hash = ?, "
                 "total_amount = ?, currency = ?, invoice_number = ?, updated_at = ? WHERE request_id = ?")
        .bind_all(message_status_value(m.status), db_time(m.processed_at), m.error_message, m.xml_hash,
                  m.total_amount, m.currency, m.invoice_number, now_local_iso(), m.request_id)
        .run();
    // The throw comes before the commit, so a request id that matches nothing commits nothing
    // here.
    if (session_.changes() == 0) throw InvalidValueError("Message with ID " + m.request_id + " not found");
    session_.commit();
    return *get_by_id(m.request_id);
}

bool EFacturaMessageRepository::exists(const std::string& request_id) {
    auto stmt = session_.prepare("SELECT 1 FROM efactura_messages WHERE request_id = ?");
    stmt.bind(1, request_id);
    return stmt.step();
}

// A message is listed when any one of the four columns is NULL.
std::vector<EFacturaMessage> EFacturaMessageRepository::list_with_missing_data(int limit) {
    return select("WHERE xml_hash IS NULL OR total_amount IS NULL OR currency IS NULL OR invoice_number IS NULL "
                  "ORDER BY creation_date DESC",
                  {}, limit, 0);
}

std::optional<EFacturaMessage> EFacturaMessageRepository::get_by_invoice_number(const std::string& invoice_number) {
    auto rows = select("WHERE invoice_number = ?", {invoice_number}, 1, 0);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

void EFacturaMessageRepository::add_tag(const std::string& message_id, const std::string& tag_name) {
    // Adding a tag that is already present is a no-op because of the conflict clause.
    session_
        .prepare("INSERT INTO efactura_message_tags (message_id, tag_name, added_at) VALUES (?, ?, ?) "
                 "ON CONFLICT(message_id, tag_name) DO NOTHING")
        .bind_all(message_id, tag_name, to_utc_iso(std::chrono::system_clock::now()))
        .run();
}

// Removing a tag that is not present deletes nothing and raises no error.
void EFacturaMessageRepository::remove_tag(const std::string& message_id, const std::string& tag_name) {
    session_.prepare("DELETE FROM efactura_message_tags WHERE message_id = ? AND tag_name = ?")
        .bind_all(message_id, tag_name)
        .run();
}

}  // namespace quorvel
