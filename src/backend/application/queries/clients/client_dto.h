#pragma once

#include <vector>

#include "common/json.h"
#include "domain/models/clients/client.h"

namespace quorvel {

struct ClientDTO {
    Client client;
    bool is_active = false;

    static ClientDTO from(const Client& client) { return ClientDTO{client, client.is_active()}; }

    json to_dict() const {
        json fields = json::object();
        for (const auto& [key, value] : client.custom_fields) fields[key] = value;
        return {{"id", client.id},
                {"name", client.name},
                {"description", client.description},
                {"address", client.address},
                {"country", client.country},
                {"state", client.state},
                {"county", client.county},
                {"region", client.region},
                {"city", client.city},
                {"contact_person", client.contact_person},
                {"email", client.email},
                {"phone", client.phone},
                {"hourly_rate", client.hourly_rate},
                {"currency", client.currency},
                {"payment_due_days", client.payment_due_days},
                {"notes", client.notes},
                {"background_color", client.background_color},
                {"accent_color", client.accent_color},
                {"custom_fields", std::move(fields)},
                {"is_active", is_active}};
    }
};

struct ClientListResultDTO {
    std::vector<ClientDTO> clients;

    json to_dict() const {
        json list = json::array();
        for (const auto& c : clients) list.push_back(c.to_dict());
        return {{"clients", std::move(list)}};
    }
};

}  // namespace quorvel
