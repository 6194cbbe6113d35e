/*
 * Loads one client by id and returns it as a ClientDTO, throwing NotFoundError with the client
 * resource type and the requested id when the repository finds nothing.
 */
#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "application/queries/clients/client_dto.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

struct GetClientQuery {
    int64_t client_id = 0;
};

class GetClientQueryHandler {
public:
    explicit GetClientQueryHandler(std::unique_ptr<IClientRepository> clients) : clients_(std::move(clients)) {}

    ClientDTO handle(const GetClientQuery& q) {
        auto client = clients_->get_by_id(q.client_id);
        if (!client) throw NotFoundError(ResourceType::CLIENT, q.client_id);
        return ClientDTO::from(*client);
    }

private:
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
