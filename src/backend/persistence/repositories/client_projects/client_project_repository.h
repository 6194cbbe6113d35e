/*
 * Declares the client-project store over a borrowed db::Session. Listing hides inactive projects
 * by default, and exists can ignore one project id when it checks whether a name is taken.
 */
#pragma once

#include "domain/interfaces/i_client_project_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Writes stay in the request's transaction; the request commits them.
class ClientProjectRepository : public IClientProjectRepository {
public:
    explicit ClientProjectRepository(db::Session& session) : session_(session) {}

    ClientProject save(const ClientProject& project) override;
    std::optional<ClientProject> get_by_id(int64_t id) override;
    std::vector<ClientProject> list_by_client(int64_t client_id, bool include_inactive = false) override;
    bool remove(int64_t id) override;
    bool exists(int64_t client_id, const std::string& name, std::optional<int64_t> exclude_id = std::nullopt) override;

private:
    db::Session& session_;
};

}  // namespace quorvel
