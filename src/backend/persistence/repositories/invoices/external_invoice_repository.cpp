/*
 * Stores invoices entered from outside the system and their tags in external_invoices and
 * external_invoice_tags. Reads share one SELECT prefix and read_row, and get_all adds optional
 * filters whose values are bound in the order they were appended. Every write commits at once, and
 * save rereads the stored row so callers get its id and timestamps.
 */
#include "persistence/repositories/invoices/external_invoice_repository.h"

#include <chrono>

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

// Column order here sets the indexes read_row reads.
constexpr const char* kSelect =
    "SELECT id, counterpart_name, invoice_number, invoice_date, currency, amount, description, created_at, "
    "updated_at FROM external_invoices ";

ExternalInvoice read_row(const db::Statement& s) {
    ExternalInvoice e;
    e.id = s.get_int(0);
    e.counterpart_name = s.get_text(1);
    e.invoice_number = s.get_text(2);
    // An invoice date that does not parse becomes a default LocalDateTime instead of throwing.
    e.invoice_date = LocalDateTime::parse(s.get_text(3)).value_or(LocalDateTime{});
    e.currency = s.get_text(4);
    e.amount = s.get_double(5);
    e.description = s.get_text(6);
    // The two timestamps are returned as raw stored text, unparsed, and are unset when the column
    // is NULL.
    e.created_at = s.get_optional_text(7);
    e.updated_at = s.get_optional_text(8);
    return e;
}

}  // namespace

std::optional<ExternalInvoice> ExternalInvoiceRepository::get_by_id(int64_t invoice_id) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE id = ?");
    stmt.bind(1, invoice_id);
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

// Returns the first matching row, if more than one exists.
std::optional<ExternalInvoice> ExternalInvoiceRepository::get_by_invoice_number(const std::string& invoice_number) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE invoice_number = ?");
    stmt.bind(1, invoice_number);
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

std::vector<ExternalInvoice> ExternalInvoiceRepository::get_all(const ExternalInvoiceFilter& f) {
    // The always-true start lets each filter be appended with " AND ...".
    std::string where = "WHERE 1 = 1";
    std::vector<std::string> texts;
    if (f.counterpart_name) {
        // instr() rather than LIKE: a name with % or _ is matched as written.
        where += " AND instr(lower(counterpart_name), lower(?)) > 0";
        texts.push_back(*f.counterpart_name);
    }
    // upper() is applied only to the argument, so "eur" matches a stored "EUR" but a stored
    // lowercase code does not match.
    if (f.currency) {
        where += " AND currency = upper(?)";
        texts.push_back(*f.currency);
    }
    // Both date bounds are inclusive and are compared in the stored text form.
    if (f.date_from) {
        where += " AND invoice_date >= ?";
        texts.push_back(f.date_from->to_db());
    }
    if (f.date_to) {
        where += " AND invoice_date <= ?";
        texts.push_back(f.date_to->to_db());
    }
    // Newest invoice date first, with the higher id first on the same date.
    auto stmt = session_.prepare(std::string(kSelect) + where + " ORDER BY invoice_date DESC, id DESC");
    // Placeholders run from 1 in the order the filters were appended above.
    for (size_t i = 0; i < texts.size(); ++i) stmt.bind(static_cast<int>(i + 1), texts[i]);
    std::vector<ExternalInvoice> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

// An invoice with no id is inserted, and one with an id updates that row.
ExternalInvoice ExternalInvoiceRepository::save(const ExternalInvoice& invoice) {
    const std::string now = now_local_iso();
    if (!invoice.id) {
        // The number is checked for duplicates only on insert; an update can change the number
        // without this check.
        if (get_by_invoice_number(invoice.invoice_number))
            throw InvalidValueError("External invoice with number '" + invoice.invoice_number + "' already exists");
        // Database errors are rethrown as InvalidValueError carrying the original message.
        try {
            session_
                .prepare("INSERT INTO external_invoices (counterpart_name, invoice_number, invoice_date, currency, "
                         "amount, description, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .bind_all(invoice.counterpart_name, invoice.invoice_number, invoice.invoice_date.to_db(),
                          invoice.currency, invoice.amount, invoice.description, now, now)
                .run();
        } catch (const std::exception& e) {
            throw InvalidValueError(std::string("Failed to create external invoice: ") + e.what());
        }
        // Taken before the commit, right after the insert.
        const int64_t id = session_.last_insert_rowid();
        session_.commit();
        // Rereads the row so the returned invoice carries its stored id and timestamps.
        return *get_by_id(id);
    }
    try {
        session_
            .prepare("UPDATE external_invoices SET counterpart_name = ?, invoice_number = ?, invoice_date = ?, "
                     "currency = ?, amount = ?, description = ?, updated_at = ? WHERE id = ?")
            .bind_all(invoice.counterpart_name, invoice.invoice_number, invoice.invoice_date.to_db(), invoice.currency,
                      invoice.amount, invoice.description, now, *invoice.id)
            .run();
    } catch (const std::exception& e) {
        // The same wrapping is used as on insert; an id that matches no row raises nothing here.
        throw InvalidValueError(std::string("Failed to update external invoice: ") + e.what());
    }
    session_.commit();
    // The dereference assumes a row with this id exists.
    return *get_by_id(*invoice.id);
}

bool ExternalInvoiceRepository::remove(int64_t invoice_id) {
    auto stmt = session_.prepare("DELETE FROM external_invoices WHERE id = ?");
    stmt.bind(1, invoice_id).run();
    // Read before the commit so it counts only this delete; false means no such invoice.
    const bool existed = session_.changes() > 0;
    session_.commit();
    return existed;
}

void ExternalInvoiceRepository::add_tag(int64_t invoice_id, const std::string& tag_name) {
    const std::string now = now_local_iso();
    // OR IGNORE turns a repeated tag into a no-op; added_at is UTC, while created_at and
    // updated_at use local time.
    session_
        .prepare("INSERT OR IGNORE INTO external_invoice_tags (external_invoice_id, tag_name, added_at, created_at, "
                 "updated_at) VALUES (?, ?, ?, ?, ?)")
        .bind_all(invoice_id, tag_name, to_utc_iso(std::chrono::system_clock::now()), now, now)
        .run();
    // Commits even when the tag already existed and nothing changed.
    session_.commit();
}

void ExternalInvoiceRepository::remove_tag(int64_t invoice_id, const std::string& tag_name) {
    session_.prepare("DELETE FROM external_invoice_tags WHERE external_invoice_id = ? AND tag_name = ?")
        .bind_all(invoice_id, tag_name)
        .run();
    // Commits even when no tag was removed; a missing tag is not reported.
    session_.commit();
}

}  // namespace quorvel
