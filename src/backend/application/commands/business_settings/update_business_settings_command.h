/*
 * Maps the settings form onto a Business, stores it through the repository and returns the stored
 * record as a DTO.
 */
#pragma once

#include <memory>

#include "application/queries/business_settings/business_settings_dto.h"
#include "domain/interfaces/i_business_settings_repository.h"

namespace quorvel {

// Replaces all sixteen values; nothing is kept from before.
struct UpdateBusinessSettingsCommand {
    std::string company_name, address, country, county, city, tax_id, reg_number, vat_code;
    bool vat_payer = false;
    std::string contact, contact_email, contact_phone, website, currency = "RON", logo_path;
    std::optional<Date> reg_date;
};

class UpdateBusinessSettingsCommandHandler {
public:
    explicit UpdateBusinessSettingsCommandHandler(std::unique_ptr<IBusinessSettingsRepository> repository)
        : repository_(std::move(repository)) {}

    // Only one contact is written, built from contact, email and phone, and the address's last
    // part is always left empty.
    BusinessSettingsDTO handle(const UpdateBusinessSettingsCommand& c) {
        Business b;
        b.name = c.company_name;
        // The registration number goes first and the tax id second.
        b.identifiers = RomanianBusinessIdentifiers{c.reg_number, c.tax_id};
        b.address = Address{c.country, c.county, c.city, c.address, std::nullopt};
        b.contacts = {Contact{c.contact, c.contact_email, c.contact_phone}};
        b.vat_payer = c.vat_payer;
        b.vat_code = c.vat_code;
        b.currency = c.currency;
        b.logo_path = c.logo_path;
        b.registration_date = c.reg_date;
        b.website = c.website;
        // The DTO is built from what update returns rather than from b, so any values the
        // repository sets show in the response.
        return BusinessSettingsDTO::from_business(repository_->update(b));
    }

private:
    std::unique_ptr<IBusinessSettingsRepository> repository_;
};

}  // namespace quorvel
