/*
 * Creates clients and answers questions about them from their contracts and custom fields. create
 * checks only the name, rate and payment term, and fills every absent optional text with an empty
 * string or its default colour. is_active defers to each contract's is_active_and_current.
 */
#include "domain/models/clients/client.h"

#include "application/errors/errors.h"

namespace quorvel {

Client Client::create(const std::string& name, const std::string& address, double hourly_rate,
                      const std::string& currency, int payment_due_days, const Optional& o) {
    // Only an empty name is refused. The name is taken untrimmed and the currency unchecked, and a
    // rate of 0 is allowed.
    if (name.empty()) throw InvalidValueError("Client name is required");
    if (hourly_rate < 0) throw InvalidValueError("Hourly rate must be non-negative");
    if (payment_due_days < 0) throw InvalidValueError("Payment due days must be non-negative");

    Client c;
    c.name = name;
    c.address = address;
    c.hourly_rate = hourly_rate;
    c.currency = currency;
    c.payment_due_days = payment_due_days;
    c.description = o.description.value_or("");
    c.country = o.country.value_or("");
    c.state = o.state.value_or("");
    c.county = o.county.value_or("");
    c.region = o.region.value_or("");
    c.city = o.city.value_or("");
    c.contact_person = o.contact_person.value_or("");
    c.email = o.email.value_or("");
    c.phone = o.phone.value_or("");
    c.notes = o.notes.value_or("");
    c.background_color = o.background_color.value_or("#f8f9fa");
    c.accent_color = o.accent_color.value_or("#007bff");
    c.custom_fields = o.custom_fields.value_or(CustomFields{});
    return c;
}

bool Client::is_active(const ContractDateTime& as_of) const {
    for (const auto& contract : contracts)
        if (contract.is_active_and_current(as_of)) return true;
    // A client without contracts is never active.
    return false;
}

std::optional<std::string> Client::custom_field(const std::string& key) const {
    for (const auto& [k, v] : custom_fields)
        if (k == key) return v;
    return std::nullopt;
}

}  // namespace quorvel
