/*
 * Lists clients, optionally keeping only the active or only the inactive ones, either as a
 * ClientListResultDTO tree or as streamed JSON text. Each path reads the local time once before
 * the clients are read, so every client's activity is judged at the same moment.
 */
#pragma once

#include <memory>

#include "application/queries/clients/client_dto.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

struct ListClientsQuery {
    std::optional<bool> active;  // absent: every client
};

class ListClientsQueryHandler {
public:
    explicit ListClientsQueryHandler(std::unique_ptr<IClientRepository> clients) : clients_(std::move(clients)) {}

    ClientListResultDTO handle(const ListClientsQuery& q) {
        const auto now = ContractDateTime::now_local();
        ClientListResultDTO out;
        for (const auto& client : clients_->get_all()) {
            // Activity is judged against the single now taken above, not against a fresh clock
            // read for each client.
            ClientDTO dto{client, client.is_active(now)};
            // No filter keeps every client. active=true keeps those active at now, and false keeps
            // the others.
            if (!q.active || dto.is_active == *q.active) out.clients.push_back(std::move(dto));
        }
        return out;
    }

    // The JSON text of handle()'s answer, written while the clients are read.
    std::string handle_as_json(const ListClientsQuery& q) {
        ClientListJson out;
        // The repository hands over each client with its activity at the given time. The callback
        // filters and writes at once, so no vector of clients is built.
        clients_->for_each_listed(ContractDateTime::now_local(), [&](const Client& client, bool active) {
            if (!q.active || active == *q.active) out.add(client, active);
        });
        return std::move(out).finish();
    }

private:
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
