/*
 * Flattens a Business into the flat fields of the settings output. from_business takes the
 * registration number and tax id from the Romanian identifiers, and the contact details from the
 * first contact. to_dict writes every field, with the registration date as ISO text or null.
 */
#pragma once

#include "common/json.h"
#include "domain/models/business/business.h"

namespace quorvel {

struct BusinessSettingsDTO {
    std::string company_name, address, country, county, city, tax_id, reg_number, vat_code;
    bool vat_payer = false;
    std::string contact, contact_email, contact_phone, website, currency, logo_path;
    std::optional<Date> reg_date;

    // The braced list fills the fields in declaration order, so reordering the fields would
    // silently put strings into the wrong ones.
    static BusinessSettingsDTO from_business(const Business& b) {
        // Callers must make sure the identifiers are Romanian; GetBusinessSettingsQueryHandler
        // checks this before calling.
        const auto& ids = b.romanian_identifiers();
        // With no contacts, a default Contact is used, so the contact fields come from an empty
        // Contact.
        const Contact contact = b.contacts.empty() ? Contact{} : b.contacts.front();
        // A missing county becomes an empty string, not null.
        return BusinessSettingsDTO{b.name,        b.address.address, b.address.country, b.address.county.value_or(""),
                                   b.address.city, ids.reg_com,      ids.cui,           b.vat_code,
                                   b.vat_payer,   contact.name,      contact.email,     contact.phone,
                                   b.website,     b.currency,        b.logo_path,       b.registration_date};
    }

    json to_dict() const {
        return {{"company_name", company_name},   {"address", address},
                {"country", country},             {"county", county},
                {"city", city},                   {"tax_id", tax_id},
                {"reg_number", reg_number},       {"vat_code", vat_code},
                {"vat_payer", vat_payer},         {"contact", contact},
                {"contact_email", contact_email}, {"contact_phone", contact_phone},
                {"website", website},             {"currency", currency},
                {"logo_path", logo_path},
                {"reg_date", reg_date ? json(reg_date->to_iso()) : json(nullptr)}};
    }
};

}  // namespace quorvel
