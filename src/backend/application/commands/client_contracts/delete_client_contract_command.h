/*
 * Deletes a contract only when it belongs to the given client.
 */
#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "domain/interfaces/i_client_contract_repository.h"

namespace quorvel {

struct DeleteClientContractCommand {
    int64_t contract_id = 0;
    int64_t client_id = 0;
};

// The contract's documents stay in the document store.
class DeleteClientContractCommandHandler {
public:
    explicit DeleteClientContractCommandHandler(std::unique_ptr<IClientContractRepository> contracts)
        : contracts_(std::move(contracts)) {}

    // A contract of another client counts as not found and stays; the result is whatever remove
    // returns.
    bool handle(const DeleteClientContractCommand& cmd) {
        if (!contracts_->get_by_client_and_id(cmd.client_id, cmd.contract_id))
            throw NotFoundError(ResourceType::CONTRACT, cmd.contract_id);
        return contracts_->remove(cmd.contract_id);
    }

private:
    std::unique_ptr<IClientContractRepository> contracts_;
};

}  // namespace quorvel
