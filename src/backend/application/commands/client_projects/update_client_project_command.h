/*
 * Updates a client's project. It loads the project, checks that it belongs to the client and that
 * a new name is not taken, applies the optional name, description and rate, sets the active flag,
 * and saves.
 */
#pragma once

#include <memory>

#include "application/queries/client_projects/client_project_dto.h"
#include "domain/interfaces/i_client_project_repository.h"

namespace quorvel {

struct UpdateClientProjectCommand {
    int64_t project_id = 0;
    int64_t client_id = 0;  // the client the project must belong to
    std::optional<std::string> name;
    std::optional<std::string> description;  // absent keeps the old one
    bool is_active = true;
    std::optional<double> hourly_rate_override;  // absent removes it
};

class UpdateClientProjectCommandHandler {
public:
    explicit UpdateClientProjectCommandHandler(std::unique_ptr<IClientProjectRepository> projects)
        : projects_(std::move(projects)) {}

    ClientProjectDetailDTO handle(const UpdateClientProjectCommand& cmd) {
        auto found = projects_->get_by_id(cmd.project_id);
        if (!found) throw NotFoundError(ResourceType::PROJECT, cmd.project_id);
        ClientProject project = std::move(*found);
        require_project_of_client(project, cmd.client_id);
        // The lookup is skipped when no name is sent or the name is unchanged. It uses the stored
        // client_id and passes the project's own id to exists.
        if (cmd.name && *cmd.name != project.name &&
            projects_->exists(project.client_id, *cmd.name, project.id))
            throw InvalidValueError(duplicate_project_message(*cmd.name));
        project.update(cmd.name, cmd.description, cmd.hourly_rate_override);
        // is_active is a plain bool that defaults to true and is always applied. A command that
        // leaves it unset therefore reactivates an inactive project.
        if (cmd.is_active) project.activate();
        else project.deactivate();
        return ClientProjectDetailDTO{projects_->save(project)};
    }

private:
    std::unique_ptr<IClientProjectRepository> projects_;
};

}  // namespace quorvel
