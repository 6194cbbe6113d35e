#pragma once

#include <optional>

#include "domain/models/clients/client.h"

namespace quorvel {

class IClientRepository {
public:
    virtual ~IClientRepository() = default;
    virtual std::optional<Client> get_by_id(int64_t client_id) = 0;
};

}  // namespace quorvel
