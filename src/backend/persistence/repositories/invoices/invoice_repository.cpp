/*
 * Stores and reads invoices with their line items and tags through one db::Session, converting
 * between InvoiceModel rows and domain objects with the mapper. Every read goes through load,
 * which appends a caller's WHERE, ORDER or LIMIT tail to one shared SELECT joined to clients and
 * binds positional values in order. It then fetches items and tags for the whole result in batched
 * IN queries. save picks create or update by whether the id is zero, reconciles tags with
 * sync_tags and reloads the stored row. Updates replace all line items, and deletion removes child
 * rows before the invoice.
 */
#include "persistence/repositories/invoices/invoice_repository.h"

#include <map>

#include "application/errors/errors.h"
#include "common/clock.h"
#include "common/log.h"

namespace quorvel {
namespace {

// Column positions are the indexes read_row and load use: 0 to 22 fill the model, and 23 is the
// client name from the outer join, NULL when no client row matches. The trailing space lets a tail
// be appended directly.
constexpr const char* kSelect =
    "SELECT i.id, i.invoice_number, i.client_id, i.invoice_series_id, i.issue_date, i.due_date, "
    "i.client_currency, "
    "i.invoice_currency, i.exchange_rate, i.subtotal, i.total_vat, i.total_amount, i.notes, i.invoice_type, "
    "i.storno_of_invoice_number, i.storno_of_invoice_issue_date, i.bank_account_iban, i.source, i.direction, "
    "i.efactura_message_id, i.xml_hash, i.created_at, i.updated_at, c.name "
    "FROM invoices i LEFT OUTER JOIN clients c ON c.id = i.client_id ";

// Newest issue date first; created_at and then the unique id break ties, so the order is fully
// determined and LIMIT/OFFSET pages do not overlap or skip rows.
constexpr const char* kNewestFirst = " ORDER BY i.issue_date DESC, i.created_at DESC, i.id DESC";

// Maps columns 0 to 22 of kSelect into a model; nullable columns become optionals, while id,
// number, client and series ids, issue date, currencies and timestamps are read as plain values.
// Items and tags stay empty until load_children fills them.
InvoiceModel read_row(const db::Statement& s) {
    InvoiceModel r;
    r.id = s.get_int(0);
    r.invoice_number = s.get_text(1);
    r.client_id = s.get_int(2);
    r.invoice_series_id = s.get_int(3);
    r.issue_date = s.get_text(4);
    r.due_date = s.get_optional_text(5);
    r.client_currency = s.get_text(6);
    r.invoice_currency = s.get_text(7);
    r.exchange_rate = s.get_optional_double(8);
    r.subtotal = s.get_optional_double(9);
    r.total_vat = s.get_optional_double(10);
    r.total_amount = s.get_optional_double(11);
    r.notes = s.get_optional_text(12);
    r.invoice_type = s.get_optional_text(13);
    r.storno_of_invoice_number = s.get_optional_text(14);
    r.storno_of_invoice_issue_date = s.get_optional_text(15);
    r.bank_account_iban = s.get_optional_text(16);
    r.source = s.get_optional_text(17);
    r.direction = s.get_optional_text(18);
    r.efactura_message_id = s.get_optional_text(19);
    r.xml_hash = s.get_optional_text(20);
    r.created_at = s.get_text(21);
    r.updated_at = s.get_text(22);
    return r;
}

// Builds the placeholder list for an IN clause; count 3 gives "?,?,?" and count 0 gives an empty
// string.
std::string id_list(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += i ? ",?" : "?";
    return out;
}

}  // namespace

// tail goes right after the FROM clause, so it must start with WHERE or ORDER; binds fill its ?
// marks from 1 upward in vector order, each alternative bound with its own type.
std::vector<InvoiceRepository::LoadedRow> InvoiceRepository::load(const std::string& tail,
                                                                  const std::vector<BindValue>& binds) {
    auto stmt = session_.prepare(kSelect + tail);
    int pos = 0;
    // pos is pre-incremented inside the lambda, so the first value lands on parameter 1.
    for (const auto& b : binds) std::visit([&](const auto& v) { stmt.bind(++pos, v); }, b);
    std::vector<LoadedRow> rows;
    while (stmt.step()) rows.push_back({read_row(stmt), stmt.get_optional_text(23).value_or("")});
    // Children are attached only after all rows are read, because load_children keeps pointers
    // into the vector and a later push_back could move its elements.
    load_children(rows);
    return rows;
}

// Lines and tags of a whole page in one query each, whatever the page size.
void InvoiceRepository::load_children(std::vector<LoadedRow>& rows) {
    // Nothing to fetch, and it avoids preparing an IN () list with no values.
    if (rows.empty()) return;
    // Pointers into rows, valid only while rows is not resized. If the same id appears twice, the
    // later row wins and only it receives children.
    std::map<int64_t, InvoiceModel*> by_id;
    for (auto& r : rows) by_id[r.row.id] = &r.row;
    // SQLite allows a limited number of bound values; go in chunks.
    constexpr size_t kChunk = 500;
    std::vector<int64_t> ids;
    // ids come out of the map in ascending order, so each chunk is a run of consecutive sorted
    // ids.
    for (const auto& [id, _] : by_id) ids.push_back(id);
    for (size_t start = 0; start < ids.size(); start += kChunk) {
        // The last chunk may be shorter; 1203 ids give chunks of 500, 500 and 203.
        const size_t n = std::min(kChunk, ids.size() - start);
        // Sorting by invoice_id and line_number appends each invoice's items in line order; id
        // breaks ties between equal line numbers.
        auto items = session_.prepare(
            "SELECT id, invoice_id, line_number, description, quantity, unit, unit_price, vat_rate FROM "
            "invoice_items "
            "WHERE invoice_id IN (" +
            id_list(n) + ") ORDER BY invoice_id, line_number, id");
        auto tags = session_.prepare("SELECT invoice_id, tag_name FROM invoice_tags WHERE invoice_id IN (" +
                                     id_list(n) + ")");
        // Both statements take the same ids at the same positions.
        for (size_t i = 0; i < n; ++i) {
            items.bind(static_cast<int>(i + 1), ids[start + i]);
            tags.bind(static_cast<int>(i + 1), ids[start + i]);
        }
        while (items.step()) {
            InvoiceItemModel m;
            m.id = items.get_int(0);
            m.invoice_id = items.get_int(1);
            m.line_number = static_cast<int>(items.get_int(2));
            m.description = items.get_text(3);
            m.quantity = items.get_double(4);
            // A NULL unit becomes "hours" and a NULL VAT rate 0.0, while quantity and unit price
            // are read as required values.
            m.unit = items.get_optional_text(5).value_or("hours");
            m.unit_price = items.get_double(6);
            m.vat_rate = items.get_optional_double(7).value_or(0.0);
            // The IN list holds only ids taken from by_id, so this lookup always hits an existing
            // entry.
            by_id[m.invoice_id]->items.push_back(std::move(m));
        }
        while (tags.step()) by_id[tags.get_int(0)]->tag_names.insert(tags.get_text(1));
    }
}

// Used by save for the returned invoice. Id 0 means no client and returns an empty name without a
// query; an id with no clients row also gives an empty name.
std::string InvoiceRepository::client_name(int64_t client_id) {
    if (client_id == 0) return "";
    auto stmt = session_.prepare("SELECT name FROM clients WHERE id = ?");
    stmt.bind(1, client_id);
    return stmt.step() ? stmt.get_text(0) : "";
}

// Inserts every item under row.id, so the id must already be set. One prepared statement is reset
// and rebound per item, all items get the same timestamp, and line_number is stored as given, not
// renumbered.
void InvoiceRepository::insert_items(const InvoiceModel& row) {
    const std::string now = now_local_iso();
    auto stmt = session_.prepare(
        "INSERT INTO invoice_items (invoice_id, line_number, description, quantity, unit, unit_price, "
        "vat_rate, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& item : row.items) {
        // Resetting lets the statement that ran for the previous item run again.
        stmt.reset();
        stmt.bind_all(row.id, item.line_number, item.description, item.quantity, item.unit, item.unit_price,
                      item.vat_rate, now, now);
        stmt.run();
    }
}

// Brings the stored tags to exactly names, leaving shared tags untouched so they keep their
// added_at. Example: stored {a, b} and names {b, c} delete a and insert c.
void InvoiceRepository::sync_tags(int64_t invoice_id, const std::set<std::string>& names) {
    std::set<std::string> stored;
    {
        // The enclosing block ends this read statement before the deletes and inserts below run.
        auto stmt = session_.prepare("SELECT tag_name FROM invoice_tags WHERE invoice_id = ?");
        stmt.bind(1, invoice_id);
        while (stmt.step()) stored.insert(stmt.get_text(0));
    }
    for (const auto& name : stored) {
        if (names.count(name)) continue;
        log::line("[TAG SYNC] Removing tag: " + name);
        session_.prepare("DELETE FROM invoice_tags WHERE invoice_id = ? AND tag_name = ?")
            .bind_all(invoice_id, name)
            .run();
    }
    for (const auto& name : names) {
        if (stored.count(name)) continue;
        log::line("[TAG SYNC] Adding tag: " + name);
        // added_at is written in UTC, unlike the local-time created_at and updated_at used
        // elsewhere in this file.
        session_.prepare("INSERT INTO invoice_tags (invoice_id, tag_name, added_at) VALUES (?, ?, ?)")
            .bind_all(invoice_id, name, to_utc_iso(std::chrono::system_clock::now()))
            .run();
    }
}

// Takes the row by value, so the caller's copy keeps id 0. Both timestamps get the same local
// time. The result carries the new id, with every item pointing at it.
InvoiceModel InvoiceRepository::create(InvoiceModel row) {
    const std::string now = now_local_iso();
    row.created_at = row.updated_at = now;
    session_
        .prepare(
            "INSERT INTO invoices (invoice_number, client_id, invoice_series_id, issue_date, due_date, "
            "client_currency, invoice_currency, exchange_rate, subtotal, total_vat, total_amount, notes, "
            "invoice_type, storno_of_invoice_number, storno_of_invoice_issue_date, bank_account_iban, "
            "source, "
            "direction, efactura_message_id, xml_hash, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(row.invoice_number, row.client_id, row.invoice_series_id, row.issue_date, row.due_date,
                  row.client_currency, row.invoice_currency, row.exchange_rate, row.subtotal, row.total_vat,
                  row.total_amount, row.notes, row.invoice_type, row.storno_of_invoice_number,
                  row.storno_of_invoice_issue_date, row.bank_account_iban, row.source, row.direction,
                  row.efactura_message_id, row.xml_hash, row.created_at, row.updated_at)
        .run();
    // Read right after the invoices insert, before insert_items' own inserts would change the last
    // rowid.
    row.id = session_.last_insert_rowid();
    // Only the returned row needs this; insert_items binds row.id, not item.invoice_id.
    for (auto& item : row.items) item.invoice_id = row.id;
    insert_items(row);
    return row;
}

// Raw model without the mapper; the client name that load returns is dropped.
std::optional<InvoiceModel> InvoiceRepository::get_by_id_db(int64_t invoice_id) {
    auto rows = load("WHERE i.id = ?", {invoice_id});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front().row);
}

std::optional<InvoiceModel> InvoiceRepository::update(const InvoiceModel& row) {
    // Ids of zero or below are never stored rows, so no statement runs.
    if (row.id <= 0) return std::nullopt;
    // The series an invoice was numbered from never changes.
    session_
        .prepare(
            "UPDATE invoices SET invoice_number = ?, client_id = ?, issue_date = ?, due_date = ?, "
            "client_currency = ?, invoice_currency = ?, exchange_rate = ?, subtotal = ?, total_vat = ?, "
            "total_amount = ?, notes = ?, source = ?, direction = ?, efactura_message_id = ?, xml_hash = ?, "
            "invoice_type = ?, storno_of_invoice_number = ?, storno_of_invoice_issue_date = ?, "
            "bank_account_iban = ?, updated_at = ? WHERE id = ?")
        .bind_all(row.invoice_number, row.client_id, row.issue_date, row.due_date, row.client_currency,
                  row.invoice_currency, row.exchange_rate, row.subtotal, row.total_vat, row.total_amount,
                  row.notes, row.source, row.direction, row.efactura_message_id, row.xml_hash,
                  row.invoice_type, row.storno_of_invoice_number, row.storno_of_invoice_issue_date,
                  row.bank_account_iban, now_local_iso(), row.id)
        .run();
    // Zero changed rows means no invoice has this id, so its items are left alone.
    if (session_.changes() == 0) return std::nullopt;
    // Items are replaced wholesale: old rows are deleted and row.items inserted as new rows, so
    // item ids change on every update.
    session_.prepare("DELETE FROM invoice_items WHERE invoice_id = ?").bind_all(row.id).run();
    insert_items(row);
    // Re-reads so the caller sees the stored updated_at and new item ids.
    return get_by_id_db(row.id);
}

// Id 0 means a new invoice; any other id must already be stored or InvalidValueError is thrown.
// Tags are synced in both cases, then the invoice is reloaded and mapped back, so the result
// reflects what was written.
Invoice InvoiceRepository::save(const Invoice& invoice) {
    InvoiceModel row = mapper_.to_db(invoice);
    int64_t id;
    if (invoice.id == 0) {
        id = create(row).id;
    } else {
        if (!update(row))
            throw InvalidValueError("Invoice with id " + std::to_string(invoice.id) + " not found");
        id = invoice.id;
    }
    // Tags come from the mapped row and are written only once the invoice row exists.
    sync_tags(id, row.tag_names);
    auto stored = load("WHERE i.id = ?", {id});
    // The client name comes from a separate lookup rather than the name the join already returned.
    return mapper_.to_domain(stored.front().row, client_name(stored.front().row.client_id));
}

std::optional<Invoice> InvoiceRepository::get_by_id(int64_t invoice_id) {
    auto rows = load("WHERE i.id = ?", {invoice_id});
    if (rows.empty()) return std::nullopt;
    return mapper_.to_domain(rows.front().row, rows.front().client_name);
}

std::optional<Invoice> InvoiceRepository::get_by_number(const std::string& invoice_number) {
    auto rows = load("WHERE i.invoice_number = ?", {invoice_number});
    if (rows.empty()) return std::nullopt;
    return mapper_.to_domain(rows.front().row, rows.front().client_name);
}

// One page of all invoices, newest first; the defaults give the first 100.
std::vector<Invoice> InvoiceRepository::get_all(int limit, int offset) {
    std::vector<Invoice> out;
    for (const auto& r :
         load(std::string(kNewestFirst) + " LIMIT ? OFFSET ?", {int64_t{limit}, int64_t{offset}}))
        out.push_back(mapper_.to_domain(r.row, r.client_name));
    return out;
}

std::vector<InvoiceSummary> InvoiceRepository::get_all_filtered(const InvoiceFilter& f, int limit,
                                                                int offset) {
    // 1 = 1 lets every condition below begin with AND, whichever of them are present.
    std::string where = "WHERE 1 = 1";
    std::vector<BindValue> binds;
    // Values are bound in the same order the conditions are appended.
    if (f.direction) {
        where += " AND i.direction = ?";
        binds.emplace_back(std::string(to_string(*f.direction)));
    }
    if (f.source) {
        where += " AND i.source = ?";
        binds.emplace_back(std::string(to_string(*f.source)));
    }
    if (f.date_from) {
        where += " AND i.issue_date >= ?";
        binds.emplace_back(f.date_from->to_db());
    }
    if (f.date_to) {
        where += " AND i.issue_date <= ?";
        binds.emplace_back(f.date_to->to_db());
    }
    // Each tag adds its own EXISTS test, so an invoice must carry every listed tag; tags {a, b}
    // keep only invoices tagged both a and b.
    for (const auto& tag : f.tags) {
        where += " AND EXISTS (SELECT 1 FROM invoice_tags t WHERE t.invoice_id = i.id AND t.tag_name = ?)";
        binds.emplace_back(tag.name);
    }
    // Limit and offset go last because LIMIT ? OFFSET ? ends the statement.
    binds.emplace_back(int64_t{limit});
    binds.emplace_back(int64_t{offset});
    std::vector<InvoiceSummary> out;
    for (const auto& r : load(where + kNewestFirst + " LIMIT ? OFFSET ?", binds))
        out.push_back(mapper_.to_domain_summary(r.row, r.client_name));
    return out;
}

// All of a client's invoices, unpaged, newest first.
std::vector<InvoiceSummary> InvoiceRepository::get_by_client(int64_t client_id) {
    std::vector<InvoiceSummary> out;
    for (const auto& r : load(std::string("WHERE i.client_id = ?") + kNewestFirst, {client_id}))
        out.push_back(mapper_.to_domain_summary(r.row, r.client_name));
    return out;
}

// Returns false and deletes nothing when no invoice has the id; otherwise removes items, tags and,
// where the table exists, payment links, then the invoice row.
bool InvoiceRepository::delete_invoice(int64_t invoice_id) {
    auto exists = session_.prepare("SELECT 1 FROM invoices WHERE id = ?");
    exists.bind(1, invoice_id);
    if (!exists.step()) return false;
    session_.prepare("DELETE FROM invoice_items WHERE invoice_id = ?").bind_all(invoice_id).run();
    session_.prepare("DELETE FROM invoice_tags WHERE invoice_id = ?").bind_all(invoice_id).run();
    // Payment links belong to the banking tables, which a database may not have yet.
    auto links = session_.prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'transaction_invoices'");
    // The table is checked first because a DELETE naming a missing table fails to prepare in
    // SQLite.
    if (links.step())
        session_.prepare("DELETE FROM transaction_invoices WHERE invoice_id = ?").bind_all(invoice_id).run();
    session_.prepare("DELETE FROM invoices WHERE id = ?").bind_all(invoice_id).run();
    return true;
}

}  // namespace quorvel
