#pragma once

#include "domain/interfaces/i_client_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class ClientRepository : public IClientRepository {
public:
    explicit ClientRepository(db::Session& session) : session_(session) {}
    std::optional<Client> get_by_id(int64_t client_id) override;

private:
    db::Session& session_;
};

}  // namespace quorvel
