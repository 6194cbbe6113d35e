/*
 * Records each upload of an invoice to e-Factura in efactura_uploads, one row per attempt, and
 * reads them back as EFacturaUpload values. Error lists are stored as a JSON array of strings and
 * rebuilt when read, and optional times are stored as NULL when unset. add and update commit
 * straight away, and the reads rebuild rows through the shared column list.
 */
#include "persistence/repositories/efactura/efactura_upload_repository.h"

#include "common/clock.h"
#include "common/json.h"

namespace quorvel {
namespace {

// The column order here sets the indexes read_row reads.
constexpr const char* kColumns =
    "id, invoice_id, upload_id, environment, cert_label, uploaded_at, state, download_id, errors, checked_at";

// The list is stored as JSON text, for example ["a","b"].
std::string errors_text(const std::vector<std::string>& errors) { return json(errors).dump(); }

std::vector<std::string> errors_from(const std::string& text) {
    // Parsing with exceptions turned off means unreadable text gives a discarded value instead of
    // throwing.
    const json parsed = json::parse(text, nullptr, false);
    std::vector<std::string> out;
    // Anything other than an array, and any element that is not a string, is dropped, so malformed
    // text reads back as an empty list.
    if (parsed.is_array())
        for (const auto& e : parsed)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

std::optional<std::string> db_time(const std::optional<LocalDateTime>& t) {
    return t ? std::optional<std::string>(t->to_db()) : std::nullopt;
}

EFacturaUpload read_row(const db::Statement& stmt) {
    EFacturaUpload u;
    u.id = stmt.get_int(0);
    u.invoice_id = stmt.get_int(1);
    u.upload_id = stmt.get_optional_text(2);
    u.environment = stmt.get_text(3);
    u.cert_label = stmt.get_optional_text(4);
    u.uploaded_at = LocalDateTime::parse(stmt.get_text(5)).value_or(LocalDateTime{});
    u.state = stmt.get_text(6);
    u.download_id = stmt.get_optional_text(7);
    u.errors = errors_from(stmt.get_text(8));
    // A checked_at that does not parse is left unset, while a bad uploaded_at falls back to a
    // default time.
    if (auto checked = stmt.get_optional_text(9)) u.checked_at = LocalDateTime::parse(*checked);
    return u;
}

}  // namespace

// Binds the one integer value at placeholder 1, so where_and_order must hold exactly one
// placeholder.
std::vector<EFacturaUpload> EFacturaUploadRepository::select(const std::string& where_and_order, long long value) {
    auto stmt = session_.prepare(std::string("SELECT ") + kColumns + " FROM efactura_uploads " + where_and_order);
    stmt.bind(1, static_cast<int64_t>(value));
    std::vector<EFacturaUpload> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

EFacturaUpload EFacturaUploadRepository::add(const EFacturaUpload& u) {
    const std::string now = now_local_iso();
    session_
        .prepare("INSERT INTO efactura_uploads (invoice_id, upload_id, environment, cert_label, uploaded_at, state, "
                 "download_id, errors, checked_at, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(static_cast<int64_t>(u.invoice_id), u.upload_id, u.environment, u.cert_label, u.uploaded_at.to_db(),
                  u.state, u.download_id, errors_text(u.errors), db_time(u.checked_at), now, now)
        .run();
    // The returned copy is the caller's data plus the new row id; it is not reread from the table.
    EFacturaUpload stored = u;
    // Read before the commit, right after the insert that produced it.
    stored.id = session_.last_insert_rowid();
    session_.commit();
    return stored;
}

// Only state, download id, errors, checked_at and updated_at change; an unset id binds as 0, and a
// missing row is not reported.
void EFacturaUploadRepository::update(const EFacturaUpload& u) {
    session_
        .prepare("UPDATE efactura_uploads SET state = ?, download_id = ?, errors = ?, checked_at = ?, updated_at = ? "
                 "WHERE id = ?")
        .bind_all(u.state, u.download_id, errors_text(u.errors), db_time(u.checked_at), now_local_iso(),
                  static_cast<int64_t>(u.id.value_or(0)))
        .run();
    session_.commit();
}

// The highest id is the most recently added upload for the invoice.
std::optional<EFacturaUpload> EFacturaUploadRepository::latest_for_invoice(long long invoice_id) {
    auto rows = select("WHERE invoice_id = ? ORDER BY id DESC LIMIT 1", invoice_id);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// Oldest first by id, listing only the rows whose state is the in-progress value.
std::vector<EFacturaUpload> EFacturaUploadRepository::list_in_progress() {
    auto stmt = session_.prepare(std::string("SELECT ") + kColumns +
                                 " FROM efactura_uploads WHERE state = ? ORDER BY id");
    stmt.bind(1, std::string(upload_state::IN_PROGRESS));
    std::vector<EFacturaUpload> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

}  // namespace quorvel
