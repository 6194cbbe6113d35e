#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

struct DeleteClientCommand {
    int64_t client_id = 0;
};

// Custom fields, contracts and projects go with the client; invoices and documents stay.
class DeleteClientCommandHandler {
public:
    explicit DeleteClientCommandHandler(std::unique_ptr<IClientRepository> clients) : clients_(std::move(clients)) {}

    void handle(const DeleteClientCommand& cmd) {
        if (!clients_->get_by_id(cmd.client_id)) throw NotFoundError(ResourceType::CLIENT, cmd.client_id);
        clients_->remove(cmd.client_id);
    }

private:
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
