/*
 * Searches clients by a term and returns the matches either as a ClientListResultDTO or as
 * streamed JSON text. Neither form filters by activity.
 */
#pragma once

#include <memory>

#include "application/queries/clients/client_dto.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

struct SearchClientsQuery {
    std::string search_term;
};

class SearchClientsQueryHandler {
public:
    explicit SearchClientsQueryHandler(std::unique_ptr<IClientRepository> clients) : clients_(std::move(clients)) {}

    ClientListResultDTO handle(const SearchClientsQuery& q) {
        ClientListResultDTO out;
        // ClientDTO::from takes activity from the no-argument is_active(), while handle_as_json
        // passes one local now to the repository.
        for (const auto& client : clients_->search(q.search_term)) out.clients.push_back(ClientDTO::from(client));
        return out;
    }

    // The JSON text of handle()'s answer, written while the clients are read.
    std::string handle_as_json(const SearchClientsQuery& q) {
        ClientListJson out;
        // Only out is captured. Every match is written in the order the repository reports it.
        clients_->for_each_found_listed(q.search_term, ContractDateTime::now_local(),
                                        [&out](const Client& client, bool active) { out.add(client, active); });
        return std::move(out).finish();
    }

private:
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
