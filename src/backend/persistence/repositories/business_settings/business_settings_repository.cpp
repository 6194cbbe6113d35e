/*
 * Keeps the business settings in a single row with id 1 and creates that row on demand. get and
 * update both call ensure_row first, so neither ever sees a missing row. get commits only when it
 * has just created the row. update writes every column and then returns the result of get. By then
 * the row exists, so that call to get commits nothing.
 */
#include "persistence/repositories/business_settings/business_settings_repository.h"

#include "common/clock.h"

namespace quorvel {

// True when the row had to be created.
bool BusinessSettingsRepository::ensure_row() {
    auto exists = session_.prepare("SELECT 1 FROM business_settings WHERE id = 1");
    // If any row comes back, the row already exists and nothing is inserted.
    if (exists.step()) return false;
    const std::string now = now_local_iso();
    // OR IGNORE turns an insert of an existing id 1 into a no-op instead of a constraint error.
    session_.prepare("INSERT OR IGNORE INTO business_settings (id, created_at, updated_at) VALUES (1, ?, ?)")
        .bind_all(now, now)
        .run();
    return true;
}

Business BusinessSettingsRepository::get() {
    // The session is committed only when this call created the row, so an ordinary read leaves the
    // session's transaction untouched.
    if (ensure_row()) session_.commit();
    auto stmt = session_.prepare(
        "SELECT company_name, address, country, county, city, tax_id, reg_number, vat_code, vat_payer, "
        "contact, contact_email, contact_phone, website, currency, logo_path, reg_date "
        "FROM business_settings WHERE id = 1");
    // After ensure_row the row is present, so the result of step is not checked.
    stmt.step();
    Business b;
    b.name = stmt.get_text(0);
    b.address.address = stmt.get_text(1);
    b.address.country = stmt.get_text(2);
    b.address.county = stmt.get_text(3);
    b.address.city = stmt.get_text(4);
    // The registration number (column 6) comes first and the tax id (column 5) second, which
    // mirrors update binding reg_com to reg_number and cui to tax_id.
    b.identifiers = RomanianBusinessIdentifiers{stmt.get_text(6), stmt.get_text(5)};
    b.vat_code = stmt.get_text(7);
    b.vat_payer = stmt.get_bool(8);
    b.contacts = {Contact{stmt.get_text(9), stmt.get_text(10), stmt.get_text(11)}};
    b.website = stmt.get_text(12);
    b.currency = stmt.get_text(13);
    b.logo_path = stmt.get_text(14);
    // A NULL reg_date leaves registration_date unset.
    if (auto text = stmt.get_optional_text(15)) b.registration_date = Date::parse(*text);
    return b;
}

Business BusinessSettingsRepository::update(const Business& b) {
    ensure_row();
    const auto& ids = b.romanian_identifiers();
    // Only the first contact is stored; an empty list writes an empty Contact.
    const Contact contact = b.contacts.empty() ? Contact{} : b.contacts.front();
    session_
        .prepare(
            "UPDATE business_settings SET company_name = ?, address = ?, country = ?, county = ?, city = ?, "
            "tax_id = ?, reg_number = ?, vat_code = ?, vat_payer = ?, contact = ?, contact_email = ?, "
            "contact_phone = ?, website = ?, currency = ?, logo_path = ?, reg_date = ?, updated_at = ? "
            "WHERE id = 1")
        .bind_all(b.name, b.address.address, b.address.country, b.address.county.value_or(""), b.address.city,
                  ids.reg_com, ids.cui, b.vat_code, b.vat_payer, contact.name, contact.email, contact.phone,
                  b.website, b.currency, b.logo_path,
                  b.registration_date ? std::optional<std::string>(b.registration_date->to_iso()) : std::nullopt,
                  now_local_iso())
        .run();
    // Re-reads the row so the caller gets what is stored, including the fresh updated_at.
    return get();
}

}  // namespace quorvel
