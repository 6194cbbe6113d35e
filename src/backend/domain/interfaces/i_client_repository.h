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
    // Hands every client of get_all (or of search, with a text) to `visit` in the same order,
    // one at a time: the record is reused between calls, so long lists are never held whole.
    using ClientVisitor = std::function<void(const Client&)>;
    virtual void for_each(const ClientVisitor& visit) = 0;
    virtual void for_each_found(const std::string& text, const ClientVisitor& visit) = 0;
    // False when there was no such client.
    virtual bool remove(int64_t id) = 0;
    // Replaces the client's custom fields; false when the client is missing.
    virtual bool update_custom_fields(int64_t id, const CustomFields& fields) = 0;
};

}  // namespace quorvel
