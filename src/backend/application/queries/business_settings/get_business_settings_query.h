/*
 * Returns the business settings after checking that the stored business has Romanian identifiers,
 * because the DTO is built only from that identifier type.
 */
#pragma once

#include <memory>

#include "application/queries/business_settings/business_settings_dto.h"
#include "domain/interfaces/i_business_settings_repository.h"

namespace quorvel {

struct GetBusinessSettingsQuery {};

class GetBusinessSettingsQueryHandler {
public:
    explicit GetBusinessSettingsQueryHandler(std::unique_ptr<IBusinessSettingsRepository> repository)
        : repository_(std::move(repository)) {}

    BusinessSettingsDTO handle(const GetBusinessSettingsQuery&) {
        const Business business = repository_->get();
        // Any other identifier type raises a plain std::runtime_error, not an AppError, so it has
        // no ErrorKind.
        if (!std::holds_alternative<RomanianBusinessIdentifiers>(business.identifiers))
            throw std::runtime_error("Business object identifiers not of type RomanianBusinessIdentifiers");
        return BusinessSettingsDTO::from_business(business);
    }

private:
    std::unique_ptr<IBusinessSettingsRepository> repository_;
};

}  // namespace quorvel
