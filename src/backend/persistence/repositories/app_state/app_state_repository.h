#pragma once

#include "domain/interfaces/i_app_state_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Each write commits at once, within the request that makes it.
class AppStateRepository : public IAppStateRepository {
public:
    explicit AppStateRepository(db::Session& session) : session_(session) {}

    AppState get() override;
    AppState update(const AppState& state) override;
    void update_last_efactura_sync(const OffsetDateTime& time) override;

private:
    void write(const std::optional<std::string>& sync_text);
    db::Session& session_;
};

}  // namespace quorvel
