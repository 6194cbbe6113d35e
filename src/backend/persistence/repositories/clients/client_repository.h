#pragma once

#include <functional>

#include "domain/interfaces/i_client_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Writes stay in the request's transaction; the request commits them.
class ClientRepository : public IClientRepository {
public:
    explicit ClientRepository(db::Session& session) : session_(session) {}

    Client save(const Client& client) override;
    std::optional<Client> get_by_id(int64_t id) override;
    std::vector<Client> search(const std::string& text) override;
    std::vector<Client> get_all() override;
    void for_each(const ClientVisitor& visit) override;
    void for_each_found(const std::string& text, const ClientVisitor& visit) override;
    bool remove(int64_t id) override;
    bool update_custom_fields(int64_t id, const CustomFields& fields) override;

private:
    // Visits the clients that a condition selects (all when empty), each with its custom fields
    // and contracts, ordered by name.
    using Binder = std::function<void(db::Statement&)>;
    void visit(const std::string& where, const Binder& bind, const ClientVisitor& visitor);
    std::vector<Client> load(const std::string& where, const Binder& bind);
    void insert_custom_fields(int64_t id, const CustomFields& fields);
    db::Session& session_;
};

}  // namespace quorvel
