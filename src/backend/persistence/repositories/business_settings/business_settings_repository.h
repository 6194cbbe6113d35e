/*
 * Declares the store for the single business-settings row over a borrowed db::Session; ensure_row
 * creates that row when needed and reports whether it did.
 */
#pragma once

#include "domain/interfaces/i_business_settings_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class BusinessSettingsRepository : public IBusinessSettingsRepository {
public:
    explicit BusinessSettingsRepository(db::Session& session) : session_(session) {}
    Business get() override;
    Business update(const Business& business) override;

private:
    bool ensure_row();
    db::Session& session_;
};

}  // namespace quorvel
