/*
 * Creates a client from the command's required fields and its optional block through
 * Client::create. It saves the client and answers the saved client as a DTO.
 */
#pragma once

#include <memory>

#include "application/queries/clients/client_dto.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

struct CreateClientCommand {
    std::string name;
    std::string address;
    double hourly_rate = 0.0;
    std::string currency = "RON";
    int payment_due_days = 30;
    Client::Optional optional;  // description, country, ... custom_fields
};

class CreateClientCommandHandler {
public:
    explicit CreateClientCommandHandler(std::unique_ptr<IClientRepository> clients) : clients_(std::move(clients)) {}

    ClientDTO handle(const CreateClientCommand& cmd) {
        // Unlike project creation, this handler makes no duplicate-name check of its own.
        Client client = Client::create(cmd.name, cmd.address, cmd.hourly_rate, cmd.currency, cmd.payment_due_days,
                                       cmd.optional);
        // A new client has no contracts yet, so it is not active.
        return ClientDTO::from(clients_->save(client));
    }

private:
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
