#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/client_projects/client_project.h"

namespace quorvel {

class IClientProjectRepository {
public:
    virtual ~IClientProjectRepository() = default;
    // Inserts a project without id, otherwise overwrites the stored one; returns it as stored.
    virtual ClientProject save(const ClientProject& project) = 0;
    virtual std::optional<ClientProject> get_by_id(int64_t id) = 0;
    // Ordered by name; only active ones unless asked otherwise.
    virtual std::vector<ClientProject> list_by_client(int64_t client_id, bool include_inactive = false) = 0;
    virtual bool remove(int64_t id) = 0;
    // Whether a project of the client has exactly this name, other than `exclude_id`.
    virtual bool exists(int64_t client_id, const std::string& name,
                        std::optional<int64_t> exclude_id = std::nullopt) = 0;
};

}  // namespace quorvel
