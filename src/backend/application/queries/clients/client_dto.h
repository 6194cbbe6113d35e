/*
 * Client results in two forms. ClientDTO and ClientListResultDTO build json trees, while
 * ClientListJson writes the same list straight into a string through write_client_json.
 * ClientListJson opens the wrapper object and its "clients" array in its constructor and closes
 * them in finish(), so every add() must come between those two steps.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/json.h"
#include "common/json_writer.h"
#include "domain/models/clients/client.h"

namespace quorvel {

// A client as ClientDTO::to_dict() gives it, written straight as JSON text.
void write_client_json(JsonWriter& out, const Client& client, bool is_active);

struct ClientDTO {
    Client client;
    bool is_active = false;

    // Activity comes from the no-argument is_active(). ListClientsQueryHandler instead passes one
    // shared moment for every client.
    static ClientDTO from(const Client& client) { return ClientDTO{client, client.is_active()}; }

    json to_dict() const {
        json fields = json::object();
        // Assigning by key leaves each key once, holding its last value. write_client_json
        // reproduces this for the streamed text.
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
        // Each client becomes a full tree, so the whole list is held in memory before it is
        // returned.
        for (const auto& c : clients) list.push_back(c.to_dict());
        return {{"clients", std::move(list)}};
    }
};

// The text of ClientListResultDTO::to_dict(), written client by client as they are read, so
// that a long list is never held as records or as a tree.
class ClientListJson {
public:
    // The writer is left inside the open array, ready for the first add().
    ClientListJson() { out_.begin_object().key("clients").begin_array(); }
    // Copying is disabled because out_ is bound to this object's own text_ member.
    ClientListJson(const ClientListJson&) = delete;
    ClientListJson& operator=(const ClientListJson&) = delete;

    void add(const Client& client, bool is_active) { write_client_json(out_, client, is_active); }
    // The rvalue qualifier allows only std::move(list).finish(), so nothing is added after the
    // text has been moved out.
    std::string finish() && {
        out_.end_array().end_object();
        return std::move(text_);
    }

private:
    // text_ is declared before out_, so it is constructed first; out_ is initialised from it, and
    // reordering these two members would bind the writer to an unconstructed string.
    std::string text_;
    JsonWriter out_{text_};
};

}  // namespace quorvel
