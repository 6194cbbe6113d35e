/*
 * Fetches one contract of one client and wraps it for output.
 */
#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "application/queries/client_contracts/client_contract_dto.h"
#include "domain/interfaces/i_client_contract_repository.h"

namespace quorvel {

struct GetClientContractQuery {
    int64_t contract_id = 0;
    int64_t client_id = 0;
};

class GetClientContractQueryHandler {
public:
    explicit GetClientContractQueryHandler(std::unique_ptr<IClientContractRepository> contracts)
        : contracts_(std::move(contracts)) {}

    ClientContractDTO handle(const GetClientContractQuery& q) {
        // The lookup matches on both the client and the contract id. A contract of another client
        // gives the same NotFoundError as a missing one, naming the contract id.
        auto contract = contracts_->get_by_client_and_id(q.client_id, q.contract_id);
        if (!contract) throw NotFoundError(ResourceType::CONTRACT, q.contract_id);
        return ClientContractDTO{*contract};
    }

private:
    std::unique_ptr<IClientContractRepository> contracts_;
};

}  // namespace quorvel
