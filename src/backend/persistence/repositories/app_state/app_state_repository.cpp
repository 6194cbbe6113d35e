/*
 * Reads and writes the single app_state row with id 1, creating it with an empty sync time on
 * first read. Each write commits through the shared session at once.
 */
#include "persistence/repositories/app_state/app_state_repository.h"

#include "common/log.h"

namespace quorvel {

AppState AppStateRepository::get() {
    auto stmt = session_.prepare("SELECT last_efactura_sync FROM app_state WHERE id = 1");
    // With no row yet, a default row is inserted and an empty state returned. INSERT OR IGNORE
    // keeps a row that already exists from causing an error.
    if (!stmt.step()) {
        const std::string now = now_local_iso();
        session_.prepare("INSERT OR IGNORE INTO app_state (id, last_efactura_sync, created_at, updated_at) "
                         "VALUES (1, NULL, ?, ?)")
            .bind_all(now, now)
            .run();
        session_.commit();
        return AppState{};
    }
    AppState state;
    if (auto text = stmt.get_optional_text(0)) {
        OffsetDateTime parsed;
        // Unreadable stored text is logged and left unset, instead of failing the read.
        if (OffsetDateTime::parse(*text, parsed)) state.last_efactura_sync = parsed;
        else log::warning("Ignoring unreadable last_efactura_sync: " + *text);
    }
    return state;
}

void AppStateRepository::write(const std::optional<std::string>& sync_text) {
    const std::string now = now_local_iso();
    // created_at is set only by the first insert. On conflict, only the sync time and updated_at
    // change.
    session_
        .prepare("INSERT INTO app_state (id, last_efactura_sync, created_at, updated_at) VALUES (1, ?, ?, ?) "
                 "ON CONFLICT(id) DO UPDATE SET last_efactura_sync = excluded.last_efactura_sync, "
                 "updated_at = excluded.updated_at")
        .bind_all(sync_text, now, now)
        .run();
    session_.commit();
}

AppState AppStateRepository::update(const AppState& state) {
    // A state with no sync time passes an empty value.
    write(state.last_efactura_sync ? std::optional<std::string>(state.last_efactura_sync->to_iso())
                                   : std::nullopt);
    // Re-reads the row, so the result is what the stored text parses back to.
    return get();
}

void AppStateRepository::update_last_efactura_sync(const OffsetDateTime& time) { write(time.to_iso()); }

}  // namespace quorvel
