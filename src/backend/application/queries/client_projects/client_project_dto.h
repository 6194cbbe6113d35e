/*
 * Serializes a client project and supplies the two project messages shared by the project
 * handlers. to_dict writes the id, description and rate override as null when they are absent.
 */
#pragma once

#include "application/errors/errors.h"
#include "common/json.h"
#include "domain/models/client_projects/client_project.h"

namespace quorvel {

struct ClientProjectDetailDTO {
    ClientProject project;

    json to_dict() const {
        const auto& p = project;
        return {{"id", p.id ? json(*p.id) : json(nullptr)},
                {"client_id", p.client_id},
                {"name", p.name},
                {"description", p.description ? json(*p.description) : json(nullptr)},
                {"is_active", p.is_active},
                {"hourly_rate_override", p.hourly_rate_override ? json(*p.hourly_rate_override) : json(nullptr)}};
    }
};

// A project reached through another client's path is treated as absent.
inline void require_project_of_client(const ClientProject& project, int64_t client_id) {
    // Raises an HttpError with status 404 and fixed text, not a NotFoundError, so its message
    // differs from that of a missing project.
    if (project.client_id != client_id) throw HttpError(404, "Project not found for this client");
}

inline std::string duplicate_project_message(const std::string& name) {
    // For the name "Alpha": "Project with name 'Alpha' already exists for this client".
    return "Project with name '" + name + "' already exists for this client";
}

}  // namespace quorvel
