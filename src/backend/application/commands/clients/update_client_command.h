/*
 * Loads a client by id and throws NotFoundError when it is missing. It copies each present field
 * of the command onto the client, saves it and answers the saved client as a DTO.
 */
#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "application/queries/clients/client_dto.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

// Every field is optional: a present one replaces the client's value.
struct UpdateClientCommand {
    int64_t client_id = 0;
    std::optional<std::string> name, address;
    std::optional<double> hourly_rate;
    std::optional<std::string> currency;
    std::optional<int> payment_due_days;
    // Each member of this block is passed to the set lambda below, so each must be testable as a
    // bool and dereferenceable like an optional.
    Client::Optional optional;
};

class UpdateClientCommandHandler {
public:
    explicit UpdateClientCommandHandler(std::unique_ptr<IClientRepository> clients) : clients_(std::move(clients)) {}

    ClientDTO handle(const UpdateClientCommand& cmd) {
        auto found = clients_->get_by_id(cmd.client_id);
        if (!found) throw NotFoundError(ResourceType::CLIENT, cmd.client_id);
        // The client is moved out of the optional that get_by_id returned, so the edits below work
        // on a plain Client.
        Client c = std::move(*found);
        const auto& o = cmd.optional;
        // Assigns *value only when value tests true; an absent field keeps the stored value. A
        // field can never be reset to absent this way; at most it receives a present value, such
        // as an empty string.
        auto set = [](auto& target, const auto& value) {
            if (value) target = *value;
        };
        set(c.name, cmd.name);
        set(c.address, cmd.address);
        set(c.hourly_rate, cmd.hourly_rate);
        set(c.currency, cmd.currency);
        set(c.payment_due_days, cmd.payment_due_days);
        set(c.description, o.description);
        set(c.country, o.country);
        set(c.state, o.state);
        set(c.county, o.county);
        set(c.region, o.region);
        set(c.city, o.city);
        set(c.contact_person, o.contact_person);
        set(c.email, o.email);
        set(c.phone, o.phone);
        set(c.notes, o.notes);
        set(c.background_color, o.background_color);
        set(c.accent_color, o.accent_color);
        set(c.custom_fields, o.custom_fields);
        return ClientDTO::from(clients_->save(c));
    }

private:
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
