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
    void for_each_listed(const ContractDateTime& as_of, const ListedClientVisitor& visit) override;
    void for_each_found_listed(const std::string& text, const ContractDateTime& as_of,
                               const ListedClientVisitor& visit) override;
    bool remove(int64_t id) override;
    bool update_custom_fields(int64_t id, const CustomFields& fields) override;

private:
    // A condition on clients ("WHERE ...", empty for all) and what binds its parameters.
    using Binder = std::function<void(db::Statement&)>;
    // The clients that a condition selects, ordered by name, each with its custom fields and
    // contracts.
    std::vector<Client> load(const std::string& where, const Binder& bind);
    void visit_listed(const std::string& where, const Binder& bind, const ContractDateTime& as_of,
                      const ListedClientVisitor& visit);
    // Steps through the selected clients in name order with one reused record, custom fields
    // filled, calling `each` for every one.
    void each_client(const std::string& where, const Binder& bind, const std::function<void(Client&)>& each);
    // After a contract date could not be read: reads the selected clients' contracts in the order
    // whole reads always used, so that the failure names the same contract as it always did.
    void fail_as_ordered_read(const std::string& where, const Binder& bind);
    void insert_custom_fields(int64_t id, const CustomFields& fields);
    db::Session& session_;
};

}  // namespace quorvel
