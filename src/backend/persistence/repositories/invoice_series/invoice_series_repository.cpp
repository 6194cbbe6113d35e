/*
 * Stores invoice numbering series and hands out their counters. Reads share one SELECT prefix and
 * read_row, and first() turns a statement into at most one series. Writes keep at most one series
 * flagged as default by clearing the flag on others before saving a new default. Nothing here
 * commits, so changes land in the session's current transaction.
 */
#include "persistence/repositories/invoice_series/invoice_series_repository.h"

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

// Holds the whole SELECT ... FROM prefix with a trailing space, so a WHERE or ORDER BY clause can
// be appended directly.
constexpr const char* kColumns =
    "SELECT id, name, prefix, separator, counter, counter_min_length, description, is_default, is_active "
    "FROM invoice_series ";

InvoiceSeries read_row(const db::Statement& s) {
    InvoiceSeries out;
    out.id = s.get_int(0);
    out.name = s.get_text(1);
    out.prefix = s.get_text(2);
    out.separator = s.get_text(3);
    out.counter = s.get_int(4);
    out.counter_min_length = static_cast<int>(s.get_int(5));
    out.description = s.get_text(6);
    out.is_default = s.get_bool(7);
    out.is_active = s.get_bool(8);
    return out;
}

// Steps once and returns only the first row; any further rows are ignored.
std::optional<InvoiceSeries> first(db::Statement stmt) {
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

}  // namespace

std::optional<InvoiceSeries> InvoiceSeriesRepository::get_by_id(int64_t series_id) {
    return first(std::move(session_.prepare(std::string(kColumns) + "WHERE id = ?").bind_all(series_id)));
}

std::vector<InvoiceSeries> InvoiceSeriesRepository::get_all(bool active_only) {
    // Default series come first, then by name, with id breaking ties.
    auto stmt = session_.prepare(std::string(kColumns) + (active_only ? "WHERE is_active = 1 " : "") +
                                 "ORDER BY is_default DESC, name ASC, id ASC");
    std::vector<InvoiceSeries> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

std::optional<InvoiceSeries> InvoiceSeriesRepository::get_default() {
    // An active series flagged as default wins; if there are several, the lowest id is taken.
    if (auto flagged =
            first(session_.prepare(std::string(kColumns) + "WHERE is_active = 1 AND is_default = 1 "
                                                           "ORDER BY id LIMIT 1")))
        return flagged;
    // With no active default, the oldest active series by created_at stands in; nullopt means
    // there is no active series at all.
    return first(session_.prepare(std::string(kColumns) +
                                  "WHERE is_active = 1 ORDER BY created_at ASC, id ASC LIMIT 1"));
}

void InvoiceSeriesRepository::ensure_single_default(std::optional<int64_t> new_default_id) {
    // "IS NOT" with NULL is true for every id, so passing nullopt clears the flag on all series;
    // passing an id clears it everywhere except that row.
    session_
        .prepare(
            "UPDATE invoice_series SET is_default = 0, updated_at = ? WHERE is_default = 1 AND id IS NOT ?")
        .bind_all(now_local_iso(), new_default_id)
        .run();
}

InvoiceSeries InvoiceSeriesRepository::create(const InvoiceSeries& series) {
    // Flags are cleared before the insert, because the new id is not known yet and the new row
    // must end up the only default.
    if (series.is_default) ensure_single_default(std::nullopt);
    const std::string now = now_local_iso();
    session_
        .prepare(
            "INSERT INTO invoice_series (name, prefix, separator, counter, counter_min_length, description, "
            "is_default, is_active, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(series.name, series.prefix, series.separator, series.counter, series.counter_min_length,
                  series.description, series.is_default, series.is_active, now, now)
        .run();
    // Rereads the inserted row so the returned series carries its id and stored values.
    return *get_by_id(session_.last_insert_rowid());
}

InvoiceSeries InvoiceSeriesRepository::update(const InvoiceSeries& series) {
    // Clearing runs before the row update, so the series being saved keeps its own default flag.
    if (series.is_default) ensure_single_default(series.id);
    session_
        .prepare(
            "UPDATE invoice_series SET name = ?, prefix = ?, separator = ?, counter = ?, counter_min_length "
            "= ?, "
            "description = ?, is_default = ?, is_active = ?, updated_at = ? WHERE id = ?")
        .bind_all(series.name, series.prefix, series.separator, series.counter, series.counter_min_length,
                  series.description, series.is_default, series.is_active, now_local_iso(), series.id)
        .run();
    // A series id that matches no row throws.
    if (session_.changes() == 0)
        throw InvalidValueError("Invoice series " + std::to_string(series.id) + " not found");
    return *get_by_id(series.id);
}

// Deleting only marks the series inactive; the row stays so it can still be read by id.
bool InvoiceSeriesRepository::delete_series(int64_t series_id) {
    auto series = get_by_id(series_id);
    // false means no such series; a series that is already inactive still returns true.
    if (!series) return false;
    // The default series cannot be deactivated and must lose its default flag first.
    if (series->is_default) throw InvalidValueError("Cannot delete default invoice series");
    session_.prepare("UPDATE invoice_series SET is_active = 0, updated_at = ? WHERE id = ?")
        .bind_all(now_local_iso(), series_id)
        .run();
    return true;
}

int64_t InvoiceSeriesRepository::increment_counter(int64_t series_id) {
    // One statement reads and writes, so no other writer can slip in between.
    auto stmt = session_.prepare(
        "UPDATE invoice_series SET counter = counter + 1, updated_at = ? WHERE id = ? "
        "RETURNING counter");
    // RETURNING yields the value after the increment, so a counter stored as 7 returns 8.
    stmt.bind_all(now_local_iso(), series_id);
    // No returned row means no series with this id.
    if (!stmt.step()) throw InvalidValueError("Invoice series " + std::to_string(series_id) + " not found");
    const int64_t counter = stmt.get_int(0);
    // Steps the statement to its end rather than leaving it part way through its results.
    while (stmt.step()) {
    }
    return counter;
}

}  // namespace quorvel
