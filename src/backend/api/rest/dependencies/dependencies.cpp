/*
 * Shared dependency helpers: base configuration, storage paths of the active business, whether a
 * business is open, and the app-state query handler. Every helper except get_base_config asks
 * db::get_manager() afresh on each call.
 */
#include "api/rest/dependencies/dependencies.h"

#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/app_state/app_state_repository.h"

namespace quorvel::deps {

const BaseConfig& get_base_config() {
    // The function-local static is built once, on the first call, with initialization the language
    // makes thread-safe. Later calls return the same object.
    static const BaseConfig config = make_base_config();
    return config;
}

// A new StorageConfig on every call, taken from whichever business directory the manager reports
// at that moment.
StorageConfig get_storage_config() { return StorageConfig(db::get_manager().business_dir()); }

bool has_active_business() { return db::get_manager().has_active(); }

GetAppStateQueryHandler get_get_app_state_query_handler(DBSession& session) {
    return GetAppStateQueryHandler(std::make_unique<AppStateRepository>(session));
}

}  // namespace quorvel::deps
