/*
 * Declares the client-contract store over a borrowed db::Session, which must outlive it. save
 * inserts a contract without an id and updates one that has an id. get_by_client_and_id hides
 * contracts of other clients, and list_by_client can filter by status.
 */
#pragma once

#include "domain/interfaces/i_client_contract_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Writes stay in the request's transaction; the request commits them.
class ClientContractRepository : public IClientContractRepository {
public:
    explicit ClientContractRepository(db::Session& session) : session_(session) {}

    ClientContract save(const ClientContract& contract) override;
    std::optional<ClientContract> get_by_id(int64_t id) override;
    std::optional<ClientContract> get_by_client_and_id(int64_t client_id, int64_t id) override;
    std::vector<ClientContract> list_by_client(int64_t client_id,
                                               std::optional<ContractStatus> status = std::nullopt) override;
    ClientContract update(const ClientContract& contract) override;
    bool remove(int64_t id) override;
    bool exists(int64_t id) override;

private:
    db::Session& session_;
};

}  // namespace quorvel
