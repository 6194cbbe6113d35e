#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "domain/models/client_contracts/client_contract.h"

namespace quorvel {

class IClientContractRepository {
public:
    virtual ~IClientContractRepository() = default;
    // Inserts a contract without id, otherwise overwrites the stored one; returns it as stored.
    virtual ClientContract save(const ClientContract& contract) = 0;
    virtual std::optional<ClientContract> get_by_id(int64_t id) = 0;
    // Absent unless the contract exists and belongs to that client.
    virtual std::optional<ClientContract> get_by_client_and_id(int64_t client_id, int64_t id) = 0;
    // Newest first; only those with the status when one is given.
    virtual std::vector<ClientContract> list_by_client(int64_t client_id,
                                                       std::optional<ContractStatus> status = std::nullopt) = 0;
    virtual ClientContract update(const ClientContract& contract) = 0;
    virtual bool remove(int64_t id) = 0;
    virtual bool exists(int64_t id) = 0;
};

}  // namespace quorvel
