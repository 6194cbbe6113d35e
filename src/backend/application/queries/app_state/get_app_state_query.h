/*
 * A read-only query that returns when e-Factura was last synced. The handler reads the app state
 * from its repository and keeps only that one field. to_dict writes it as ISO text, or null when
 * no sync has been recorded.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/json.h"

#include "domain/interfaces/i_app_state_repository.h"

namespace quorvel {

struct GetAppStateQuery {};

struct AppStateDTO {
    std::optional<OffsetDateTime> last_efactura_sync;

    json to_dict() const {
        return {{"last_efactura_sync",
                 last_efactura_sync ? json(last_efactura_sync->to_iso()) : json(nullptr)}};
    }
};

class GetAppStateQueryHandler {
public:
    explicit GetAppStateQueryHandler(std::unique_ptr<IAppStateRepository> repository)
        : repository_(std::move(repository)) {}
    // The whole state is read on each call, and only last_efactura_sync is copied.
    AppStateDTO handle(const GetAppStateQuery&) { return AppStateDTO{repository_->get().last_efactura_sync}; }

private:
    std::unique_ptr<IAppStateRepository> repository_;
};

}  // namespace quorvel
