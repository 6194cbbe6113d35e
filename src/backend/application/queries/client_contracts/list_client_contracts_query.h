/*
 * Lists one client's contracts, optionally filtered by status, and returns them with their count.
 */
#pragma once

#include <memory>

#include "application/commands/client_contracts/create_client_contract_command.h"
#include "application/queries/client_contracts/client_contract_dto.h"
#include "domain/interfaces/i_client_contract_repository.h"

namespace quorvel {

struct ListClientContractsQuery {
    int64_t client_id = 0;
    std::optional<std::string> status;
};

class ListClientContractsQueryHandler {
public:
    explicit ListClientContractsQueryHandler(std::unique_ptr<IClientContractRepository> contracts)
        : contracts_(std::move(contracts)) {}

    ClientContractListDTO handle(const ListClientContractsQuery& q) {
        std::optional<ContractStatus> status;
        // The status text is converted to ContractStatus before the query. Without a status,
        // nullopt goes to the repository.
        if (q.status) status = contract_status_from_text(*q.status);
        ClientContractListDTO out;
        for (auto& c : contracts_->list_by_client(q.client_id, status)) out.contracts.push_back({std::move(c)});
        // The count is the number of contracts returned.
        out.total_count = out.contracts.size();
        return out;
    }

private:
    std::unique_ptr<IClientContractRepository> contracts_;
};

}  // namespace quorvel
