#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/clients/client.h"

namespace quorvel {

class IClientRepository {
public:
    virtual ~IClientRepository() = default;
    // Inserts a client with id 0, otherwise overwrites the stored one; returns it as stored.
    virtual Client save(const Client& client) = 0;
    virtual std::optional<Client> get_by_id(int64_t id) = 0;
    // Clients whose name, description or email contains the text, ordered by name.
    virtual std::vector<Client> search(const std::string& text) = 0;
    virtual std::vector<Client> get_all() = 0;
    // For lists: hands every client of get_all (or of search, with a text), in the same order, to
    // `visit` with its custom fields and whether it is active at `as_of` (Client::is_active).
    // The record carries no contracts and is reused between calls, so long lists are never held
    // whole and contracts are read only as far as activity needs them.
    using ListedClientVisitor = std::function<void(const Client& client, bool is_active)>;
    virtual void for_each_listed(const ContractDateTime& as_of, const ListedClientVisitor& visit) = 0;
    virtual void for_each_found_listed(const std::string& text, const ContractDateTime& as_of,
                                       const ListedClientVisitor& visit) = 0;
    // False when there was no such client.
    virtual bool remove(int64_t id) = 0;
    // Replaces the client's custom fields; false when the client is missing.
    virtual bool update_custom_fields(int64_t id, const CustomFields& fields) = 0;
};

}  // namespace quorvel
