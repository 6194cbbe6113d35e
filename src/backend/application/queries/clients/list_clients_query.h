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
        ClientListResultDTO out;
        each_listed(q, [&out](const Client& client, bool active) { out.clients.push_back({client, active}); });
        return out;
    }

    // The JSON text of handle()'s answer, written while the clients are read.
    std::string handle_as_json(const ListClientsQuery& q) {
        ClientListJson out;
        each_listed(q, [&out](const Client& client, bool active) { out.add(client, active); });
        return std::move(out).finish();
    }

private:
    template <typename Take>
    void each_listed(const ListClientsQuery& q, Take&& take) {
        const auto now = ContractDateTime::now_local();
        clients_->for_each([&](const Client& client) {
            const bool active = client.is_active(now);
            if (!q.active || active == *q.active) take(client, active);
        });
    }

    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
